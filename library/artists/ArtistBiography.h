#pragma once

#include <QString>
#include <optional>

namespace vantelo {

// A biography as the artist page shows it: every element on one line whose
// closing tag has a one-letter name (a, p, b, i) goes with its content, so
// the "Read more" link servers append disappears with its text; any other
// markup stays as written. None stays none.
std::optional<QString> stripHtmlTags(const std::optional<QString>& text);

} // namespace vantelo
