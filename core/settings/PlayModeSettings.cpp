#include "core/settings/PlayModeSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

namespace {

// The per-list entries in their written order.
constexpr std::pair<const char*, PlayMode PlayModeSettings::*> kPlayModeEntries[] = {
    {"allSong", &PlayModeSettings::allSong},           {"localSong", &PlayModeSettings::localSong},
    {"starredSong", &PlayModeSettings::starredSong},   {"suggestSong", &PlayModeSettings::suggestSong},
    {"albumSong", &PlayModeSettings::albumSong},       {"playlistSong", &PlayModeSettings::playlistSong},
    {"folderSong", &PlayModeSettings::folderSong},     {"artistSong", &PlayModeSettings::artistSong},
};

} // namespace

Json PlayModeSettings::toJson() const
{
    Json j;
    j["loopMode"] = loopMode.value();
    for (const auto& [key, field] : kPlayModeEntries)
        j[key] = jsonIndexOf(this->*field);
    return j;
}

PlayModeSettings PlayModeSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    PlayModeSettings s;
    s.loopMode = f.boolean("loopMode", false);
    for (const auto& [key, field] : kPlayModeEntries)
        s.*field = f.enumByIndex(key, PlayMode::shuffle);
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(PlayModeSettings, playModeSettings, savePlayModeSettings)

} // namespace vantelo
