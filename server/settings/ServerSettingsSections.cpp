/*
 * Gives access to one process-wide set of server sections, with an unbound one standing in until a
 * set is installed.
 */
#include "server/settings/ServerSettingsSections.h"

namespace vantelo {

namespace {

ServerSettingsSections* g_installedServerSections = nullptr;

} // namespace

ServerSettingsSections& installedServerSettingsSections()
{
    static ServerSettingsSections fallback;
    return g_installedServerSections ? *g_installedServerSections : fallback;
}

// Only the pointer is kept, so the sections must outlive their installation; nullptr brings back
// the fallback.
void installServerSettingsSections(ServerSettingsSections* sections) { g_installedServerSections = sections; }

} // namespace vantelo
