#include "core/settings/GestureSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(GestureSettings)

VANTELO_DEFINE_SETTINGS_SECTION(GestureSettings, gestureSettings, saveGestureSettings)

} // namespace vantelo
