/*
 * Defines the section's JSON conversion from its field table.
 */
#include "core/settings/DesktopSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(DesktopSettings)


} // namespace vantelo
