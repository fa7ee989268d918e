/*
 * Supplies the JSON conversion of ThemeSettings, driven by its fields() table.
 */
#include "core/settings/ThemeSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(ThemeSettings)


} // namespace vantelo
