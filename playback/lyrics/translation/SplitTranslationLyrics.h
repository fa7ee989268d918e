#pragma once

#include <QString>

namespace vantelo {

// Separates translations written on the same line as their text ("Hello
// world 你好世界", "Hello【你好】") into a line of their own with the same
// time. A line is cut where its two halves differ most in their share of
// Latin letters, on the side most lines put their Latin text. When more than
// half of the times cannot be split, the text comes back unchanged.
// `ignoreEmptyLine` as for parseLrc.
QString splitTranslationLyrics(const QString& text, bool ignoreEmptyLine);

} // namespace vantelo
