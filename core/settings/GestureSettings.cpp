/*
 * Defines the section's JSON conversion from its field table.
 */
#include "core/settings/GestureSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(GestureSettings)


} // namespace vantelo
