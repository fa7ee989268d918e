#include "core/settings/ReplayGainSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json ReplayGainSettings::toJson() const
{
    Json j;
    j["enable"] = enable;
    j["preferAlbumGain"] = preferAlbumGain;
    j["preAmplification"] = preAmplification;
    return j;
}

ReplayGainSettings ReplayGainSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    ReplayGainSettings s;
    s.enable = f.boolean("enable", false);
    s.preferAlbumGain = f.boolean("preferAlbumGain", true);
    s.preAmplification = f.real("preAmplification", 0.0);
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(ReplayGainSettings, replayGainSettings, saveReplayGainSettings)

} // namespace vantelo
