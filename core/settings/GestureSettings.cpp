#include "core/settings/GestureSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json GestureSettings::toJson() const
{
    Json j;
    j["doubleTapBarCover"] = doubleTapBarCover.value();
    j["doubleTapBarLyric"] = doubleTapBarLyric.value();
    j["doubleTapNowPlayingList"] = doubleTapNowPlayingList.value();
    j["preferTranslationLyricBar"] = preferTranslationLyricBar;
    j["enableMusicBarSlideUpGesture"] = enableMusicBarSlideUpGesture;
    return j;
}

GestureSettings GestureSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    GestureSettings s;
    s.doubleTapBarCover = f.boolean("doubleTapBarCover", false);
    s.doubleTapBarLyric = f.boolean("doubleTapBarLyric", false);
    s.doubleTapNowPlayingList = f.boolean("doubleTapNowPlayingList", false);
    s.preferTranslationLyricBar = f.boolean("preferTranslationLyricBar", false);
    s.enableMusicBarSlideUpGesture = f.boolean("enableMusicBarSlideUpGesture", true);
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(GestureSettings, gestureSettings, saveGestureSettings)

} // namespace vantelo
