#include "core/settings/ReplayGainSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

VANTELO_SETTINGS_FIELDS_JSON(ReplayGainSettings)

VANTELO_DEFINE_SETTINGS_SECTION(ReplayGainSettings, replayGainSettings, saveReplayGainSettings)

} // namespace vantelo
