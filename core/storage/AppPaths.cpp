/*
 * Asks Qt for the per-user location on every call and creates no folder; an empty string means Qt
 * could not determine one.
 */
#include "core/storage/AppPaths.h"

#include <QStandardPaths>

namespace vantelo::AppPaths {

QString applicationSupportDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString configDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString temporaryDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

} // namespace vantelo::AppPaths
