#include "core/settings/ThemeSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json ThemeSettings::toJson() const
{
    Json j;
    j["themeType"] = jsonIndexOf(themeType);
    j["transparentWindow"] = transparentWindow;
    j["customBackground"] = jsonOf(customBackground);
    j["customBackgroundBlur"] = jsonOf(customBackgroundBlur);
    j["primaryColor"] = jsonOf(primaryColor);
    j["ignoreEmptyLine"] = ignoreEmptyLine;
    j["playingLyricColor"] = jsonOf(playingLyricColor.value());
    j["playingLyricTextSize"] = playingLyricTextSize.value();
    j["controllerStyle"] = jsonIndexOf(controllerStyle.value());
    j["albumCoverStyle"] = jsonIndexOf(albumCoverStyle);
    j["musicControllerOffset"] = musicControllerOffset.value();
    j["powerSaveMode"] = powerSaveMode;
    j["playingLyricCenter"] = playingLyricCenter.value();
    j["showSettingIcon"] = showSettingIcon.value();
    return j;
}

ThemeSettings ThemeSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    ThemeSettings s;
    s.themeType = f.enumByIndex("themeType", ThemeType::defaultTheme);
    s.transparentWindow = f.boolean("transparentWindow", true);
    s.customBackground = f.optionalText("customBackground");
    s.customBackgroundBlur = f.optionalReal("customBackgroundBlur");
    s.primaryColor = f.optionalInteger<qint64>("primaryColor");
    s.ignoreEmptyLine = f.boolean("ignoreEmptyLine", true);
    s.playingLyricColor = f.optionalInteger<qint64>("playingLyricColor");
    s.playingLyricTextSize = f.real("playingLyricTextSize", 16.0);
    s.showSettingIcon = f.boolean("showSettingIcon", false);
    s.controllerStyle = f.enumByIndex("controllerStyle", MusicControllerStyle::color);
    s.albumCoverStyle = f.enumByIndex("albumCoverStyle", AlbumCoverStyle::circle);
    s.musicControllerOffset = f.integer("musicControllerOffset", 0);
    s.powerSaveMode = f.boolean("powerSaveMode", true);
    s.playingLyricCenter = f.boolean("playingLyricCenter", true);
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(ThemeSettings, themeSettings, saveThemeSettings)

} // namespace vantelo
