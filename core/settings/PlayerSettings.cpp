#include "core/settings/PlayerSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json PlayerSettings::toJson() const
{
    Json j;
    j["enableLockLyric"] = enableLockLyric;
    j["enableStatusBarLyric"] = enableStatusBarLyric;
    j["enableSystemStatusBarLyric"] = enableSystemStatusBarLyric;
    j["showAllSongList"] = showAllSongList;
    j["privacyVersion"] = privacyVersion;
    j["stopWhenSongFinished"] = stopWhenSongFinished;
    j["autoPlayOnStart"] = autoPlayOnStart;
    j["macStatusBarWidth"] = macStatusBarWidth;
    j["longAudioMinDuration"] = longAudioMinDuration;
    j["excludeLongAudio"] = excludeLongAudio;
    j["saveLongAudioProgress"] = saveLongAudioProgress;
    j["longAudioSpeed"] = longAudioSpeed;
    j["mpvAudioFormat"] = jsonNameOf(mpvAudioFormat);
    j["mpvAudioOutDriver"] = jsonNameOf(mpvAudioOutDriver);
    j["localVolume"] = localVolume;
    j["dlnaVolume"] = dlnaVolume;
    j["userTipsFlags"] = jsonOf(userTipsFlags);
    j["volumeFadeInOut"] = volumeFadeInOut;
    return j;
}

PlayerSettings PlayerSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    PlayerSettings s;
    s.enableLockLyric = f.boolean("enableLockLyric", false);
    s.enableStatusBarLyric = f.boolean("enableStatusBarLyric", false);
    s.enableSystemStatusBarLyric = f.boolean("enableSystemStatusBarLyric", false);
    s.showAllSongList = f.boolean("showAllSongList", false);
    s.privacyVersion = f.integer("privacyVersion", 1);
    s.stopWhenSongFinished = f.boolean("stopWhenSongFinished", false);
    s.autoPlayOnStart = f.boolean("autoPlayOnStart", false);
    s.macStatusBarWidth = f.integer("macStatusBarWidth", 300);
    s.longAudioMinDuration = f.integer("longAudioMinDuration", 7);
    s.excludeLongAudio = f.boolean("excludeLongAudio", false);
    s.saveLongAudioProgress = f.boolean("saveLongAudioProgress", false);
    s.longAudioSpeed = f.number("longAudioSpeed", 1.0);
    s.mpvAudioFormat = f.enumByName("mpvAudioFormat", MpvAudioFormat::s16, MpvAudioFormat::s16);
    s.mpvAudioOutDriver = f.enumByName("mpvAudioOutDriver", MpvAudioOutDriver::auto_, MpvAudioOutDriver::auto_);
    s.localVolume = f.number("localVolume", 1.0);
    s.dlnaVolume = f.number("dlnaVolume", 0.5);
    s.userTipsFlags = f.textList("userTipsFlags");
    s.volumeFadeInOut = f.boolean("volumeFadeInOut", true);
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(PlayerSettings, playerSettings, savePlayerSettings)

} // namespace vantelo
