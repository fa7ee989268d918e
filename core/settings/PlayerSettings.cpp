#include "core/settings/PlayerSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(PlayerSettings)

VANTELO_DEFINE_SETTINGS_SECTION(PlayerSettings, playerSettings, savePlayerSettings)

} // namespace vantelo
