/*
 * Holds the player's options as one record with its defaults, and lists in fields() how each is
 * stored. Reading begins with a default record, so a key absent from an older save keeps the value
 * given here. A value that is present but does not read fails the whole section instead of falling
 * back. The two audio output choices are the exception for unknown names, which have their own
 * fallback.
 */
#pragma once

#include "core/settings/MpvAudioOptions.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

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
    // Compared with a song's whole minutes, so 7 takes in songs from 7:00 upwards.
    int longAudioMinDuration = 7; // minutes
    bool excludeLongAudio = false;
    bool saveLongAudioProgress = false;
    // Applied only while rememberLongAudioSpeed in the personalization section is on and the song
    // is long audio; storePlaybackSpeed updates it under the same condition.
    double longAudioSpeed = 1.0;
    MpvAudioFormat mpvAudioFormat = MpvAudioFormat::s16;
    // Stored as a name, so a saved driver does not depend on its position in the enum.
    MpvAudioOutDriver mpvAudioOutDriver = MpvAudioOutDriver::auto_;
    double localVolume = 1.0;
    // Kept apart from localVolume, so each has its own stored level and default.
    double dlnaVolume = 0.5;
    QStringList userTipsFlags;
    bool volumeFadeInOut = true;

    static const auto& fields()
    {
        // The row order is the order of the written keys, and with several bad keys the first row
        // names the failure. The argument of byName is used for an unknown name, while a missing
        // key takes the member's default; both are s16 and auto_ here, so change them together.
        static const auto table = settingsFields(
            field("enableLockLyric", &PlayerSettings::enableLockLyric),
            field("enableStatusBarLyric", &PlayerSettings::enableStatusBarLyric),
            field("enableSystemStatusBarLyric", &PlayerSettings::enableSystemStatusBarLyric),
            field("showAllSongList", &PlayerSettings::showAllSongList),
            field("privacyVersion", &PlayerSettings::privacyVersion),
            field("stopWhenSongFinished", &PlayerSettings::stopWhenSongFinished),
            field("autoPlayOnStart", &PlayerSettings::autoPlayOnStart),
            field("macStatusBarWidth", &PlayerSettings::macStatusBarWidth),
            field("longAudioMinDuration", &PlayerSettings::longAudioMinDuration),
            field("excludeLongAudio", &PlayerSettings::excludeLongAudio),
            field("saveLongAudioProgress", &PlayerSettings::saveLongAudioProgress),
            field("longAudioSpeed", &PlayerSettings::longAudioSpeed),
            field("mpvAudioFormat", &PlayerSettings::mpvAudioFormat, byName(MpvAudioFormat::s16)),
            field("mpvAudioOutDriver", &PlayerSettings::mpvAudioOutDriver, byName(MpvAudioOutDriver::auto_)),
            field("localVolume", &PlayerSettings::localVolume),
            field("dlnaVolume", &PlayerSettings::dlnaVolume),
            field("userTipsFlags", &PlayerSettings::userTipsFlags),
            field("volumeFadeInOut", &PlayerSettings::volumeFadeInOut));
        return table;
    }

    Json toJson() const;
    static PlayerSettings fromJson(const Json& object);
    bool operator==(const PlayerSettings&) const = default;
};


} // namespace vantelo
