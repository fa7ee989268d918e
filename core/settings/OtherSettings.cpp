#include "core/settings/OtherSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json OtherSettings::toJson() const
{
    Json j;
    j["autoOpenPlayingPage"] = autoOpenPlayingPage;
    j["autoKeepScreenOn"] = autoKeepScreenOn;
    j["allowPlayWithOtherApps"] = allowPlayWithOtherApps;
    j["showHomeSuggestion"] = showHomeSuggestion;
    j["homeSuggestionType"] = jsonIndexOf(homeSuggestionType);
    j["artistGrid"] = artistGrid;
    j["showTitleInControlBar"] = showTitleInControlBar;
    j["doubleClickToPlay"] = doubleClickToPlay;
    j["rewindSeconds"] = rewindSeconds.value();
    j["rememberLongAudioSpeed"] = rememberLongAudioSpeed;
    j["musicRoamingMode"] = musicRoamingMode;
    j["tvMode"] = tvMode;
    return j;
}

OtherSettings OtherSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    OtherSettings s;
    s.autoOpenPlayingPage = f.boolean("autoOpenPlayingPage", true);
    s.autoKeepScreenOn = f.boolean("autoKeepScreenOn", true);
    s.allowPlayWithOtherApps = f.boolean("allowPlayWithOtherApps", false);
    s.showHomeSuggestion = f.boolean("showHomeSuggestion", false);
    s.homeSuggestionType = f.enumByIndex("homeSuggestionType", HomeSuggestionType::song);
    s.artistGrid = f.boolean("artistGrid", false);
    s.showTitleInControlBar = f.boolean("showTitleInControlBar", false);
    s.doubleClickToPlay = f.boolean("doubleClickToPlay", false);
    s.rewindSeconds = f.integer("rewindSeconds", 15);
    s.rememberLongAudioSpeed = f.boolean("rememberLongAudioSpeed", false);
    s.musicRoamingMode = f.boolean("musicRoamingMode", false);
    s.tvMode = f.boolean("tvMode", false);
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(OtherSettings, otherSettings, savePersonalizationSettings)

} // namespace vantelo
