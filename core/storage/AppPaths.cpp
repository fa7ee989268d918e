#include "core/storage/AppPaths.h"

#include <QDir>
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

QString temporaryDir() { return QDir::tempPath(); }

} // namespace vantelo::AppPaths
