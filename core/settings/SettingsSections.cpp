/*
 * Gives callers one place to reach the installed settings sections, with an unbound instance
 * serving while none is installed.
 */
#include "core/settings/SettingsSections.h"

namespace vantelo {

namespace {

SettingsSections* g_installedSettingsSections = nullptr;

} // namespace

SettingsSections& installedSettingsSections()
{
    static SettingsSections fallback;
    return g_installedSettingsSections ? *g_installedSettingsSections : fallback;
}

// Takes no ownership: install nullptr or another object before `sections` is destroyed.
void installSettingsSections(SettingsSections* sections) { g_installedSettingsSections = sections; }

} // namespace vantelo
