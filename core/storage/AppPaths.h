#pragma once

#include <QString>

namespace vantelo::AppPaths {

// The per-user folder for data that must survive (logs, database). Follows the
// XDG variables, so tests point it at a temporary folder.
QString applicationSupportDir();
// The per-user configuration folder (settings file).
QString configDir();
// The per-user cache folder (QStandardPaths::CacheLocation), the parent of
// the cache root. A per-user folder rather than the shared temporary folder,
// so nobody else can plant files or links where the caches live.
QString temporaryDir();

} // namespace vantelo::AppPaths
