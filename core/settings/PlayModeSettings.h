#pragma once

#include "core/settings/ObservableValue.h"
#include "core/settings/PlayMode.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

namespace vantelo {

// Section "play_mode_settings": the play mode per kind of list and the loop
// switch; modes stored by index. A never-saved section plays every list in
// order (all), while a key missing from a saved section reads as shuffle.
struct PlayModeSettings {
    static constexpr const char* sectionKey = "play_mode_settings";

    // After the last song, automatic advance starts again at the first.
    ObservableValue<bool> loopMode{false};
    PlayMode allSong = PlayMode::all;
    PlayMode localSong = PlayMode::all;
    PlayMode starredSong = PlayMode::all;
    PlayMode suggestSong = PlayMode::all;
    PlayMode albumSong = PlayMode::all;
    PlayMode playlistSong = PlayMode::all;
    PlayMode folderSong = PlayMode::all;
    PlayMode artistSong = PlayMode::all;

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("loopMode", &PlayModeSettings::loopMode),
            field("allSong", &PlayModeSettings::allSong).whenMissing(PlayMode::shuffle),
            field("localSong", &PlayModeSettings::localSong).whenMissing(PlayMode::shuffle),
            field("starredSong", &PlayModeSettings::starredSong).whenMissing(PlayMode::shuffle),
            field("suggestSong", &PlayModeSettings::suggestSong).whenMissing(PlayMode::shuffle),
            field("albumSong", &PlayModeSettings::albumSong).whenMissing(PlayMode::shuffle),
            field("playlistSong", &PlayModeSettings::playlistSong).whenMissing(PlayMode::shuffle),
            field("folderSong", &PlayModeSettings::folderSong).whenMissing(PlayMode::shuffle),
            field("artistSong", &PlayModeSettings::artistSong).whenMissing(PlayMode::shuffle));
        return table;
    }

    Json toJson() const;
    static PlayModeSettings fromJson(const Json& object);
    bool operator==(const PlayModeSettings&) const = default;
};


} // namespace vantelo
