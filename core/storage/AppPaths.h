#pragma once

#include <QString>

namespace vantelo::AppPaths {

// The per-user folder for data that must survive (logs, database). Follows the
// XDG variables, so tests point it at a temporary folder.
QString applicationSupportDir();
// The per-user configuration folder (settings file).
QString configDir();
// The system's temporary folder (cache root parent).
QString temporaryDir();

} // namespace vantelo::AppPaths
