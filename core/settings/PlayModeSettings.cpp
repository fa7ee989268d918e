#include "core/settings/PlayModeSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(PlayModeSettings)

VANTELO_DEFINE_SETTINGS_SECTION(PlayModeSettings, playModeSettings, savePlayModeSettings)

} // namespace vantelo
