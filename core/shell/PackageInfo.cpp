/*
 * Holds one package description for the whole process and can build one from the version macros
 * set at compile time.
 */
#include "core/shell/PackageInfo.h"

#ifndef VANTELO_VERSION
// Used when the build defines no version. A replacement must also be a string literal, as
// QStringLiteral requires one.
#define VANTELO_VERSION "0.0.0"
#endif
#ifndef VANTELO_BUILD_NUMBER
#define VANTELO_BUILD_NUMBER "1"
#endif

namespace vantelo {

namespace {
PackageInfo& storedPackageInfo()
{
    // Default-constructed on first use and kept until setPackageInfo() assigns to it.
    static PackageInfo info;
    return info;
}
} // namespace

PackageInfo PackageInfo::current()
{
    return PackageInfo{QStringLiteral("Vantelo"), QStringLiteral("vantelo"), QStringLiteral(VANTELO_VERSION),
                       QStringLiteral(VANTELO_BUILD_NUMBER)};
}

const PackageInfo& packageInfo() { return storedPackageInfo(); }

// Assigns in place, so references obtained earlier from packageInfo() stay valid and show the new
// values.
void setPackageInfo(PackageInfo info) { storedPackageInfo() = std::move(info); }

} // namespace vantelo
