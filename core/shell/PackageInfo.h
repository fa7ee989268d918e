#pragma once

#include <QString>

namespace vantelo {

// What the application package says about itself; read once at start-up.
struct PackageInfo {
    QString appName;
    QString packageName;
    QString version;     // "0.1.0"
    QString buildNumber; // "1"

    // This build's package information.
    static PackageInfo current();
};

// The package information stored at start-up (empty fields before).
const PackageInfo& packageInfo();
void setPackageInfo(PackageInfo info);

} // namespace vantelo
