#pragma once

#include "core/settings/MpvAudioOptions.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsJson.h"

namespace vantelo {

// Section "player_settings": player, menu-bar lyric, long-audio and volume
// settings. Enumerations are stored by name.
struct PlayerSettings {
    static constexpr const char* sectionKey = "player_settings";

    bool enableLockLyric = false;
    bool enableStatusBarLyric = false;
    bool enableSystemStatusBarLyric = false;
    bool showAllSongList = false;
    int privacyVersion = 1;
    bool stopWhenSongFinished = false;
    bool autoPlayOnStart = false;
    int macStatusBarWidth = 300;
    int longAudioMinDuration = 7; // minutes
    bool excludeLongAudio = false;
    bool saveLongAudioProgress = false;
    double longAudioSpeed = 1.0;
    MpvAudioFormat mpvAudioFormat = MpvAudioFormat::s16;
    MpvAudioOutDriver mpvAudioOutDriver = MpvAudioOutDriver::auto_;
    double localVolume = 1.0;
    double dlnaVolume = 0.5;
    QStringList userTipsFlags;
    bool volumeFadeInOut = true;

    Json toJson() const;
    static PlayerSettings fromJson(const Json& object);
    bool operator==(const PlayerSettings&) const = default;
};

SectionHolder<PlayerSettings>& playerSettingsHolder();
PlayerSettings& playerSettings();
bool savePlayerSettings();

} // namespace vantelo
