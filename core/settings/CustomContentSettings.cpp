#include "core/settings/CustomContentSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(CustomContentSettings)

VANTELO_DEFINE_SETTINGS_SECTION(CustomContentSettings, customContentSettings, saveCustomContentSettings)

} // namespace vantelo
