#pragma once

#include <QString>

namespace vantelo {

// Whether `text` is an http or https address with a host: the only kind of
// address a server hands out that the app opens or plays (no "file:", no
// other scheme a server could slip into a link or a stream).
bool isWebAddress(const QString& text);

} // namespace vantelo
