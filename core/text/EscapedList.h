#pragma once

#include <QString>
#include <utility>

namespace vantelo {

// A "pattern,replacement" rule split at its first comma not preceded by a
// backslash; in both parts every "\," becomes ",". Without such a comma the
// whole text is the pattern and the replacement is empty:
// "/music,/share/music" gives ("/music", "/share/music"), "a\,b,c" ("a,b", "c").
std::pair<QString, QString> splitEscapedList(const QString& text);

} // namespace vantelo
