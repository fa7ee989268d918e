#pragma once

#include <QString>

namespace vantelo {

// A server-given text (song key, server id) made safe as one file name part:
// "/", "\", "%", control characters and a leading "." are percent-encoded, so
// the name can neither leave its folder nor hide itself. Other characters
// stay as they are; distinct texts keep distinct names.
QString safeFileName(const QString& text);

// Whether `path` lies strictly inside `folder`, judged on the cleaned absolute
// paths ("a/../.." never passes). Checked before every write or delete of a
// cache file.
bool isInsideFolder(const QString& folder, const QString& path);

} // namespace vantelo
