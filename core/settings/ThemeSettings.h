/*
 * Describes the look of the app as one record that is saved as a JSON section. Three small
 * enumerations come with name tables matched by position. The record mixes plain members with
 * ObservableValue ones, and fields() links both kinds to their JSON keys in the same way. Settings
 * that may be unset are std::optional, which keeps "not set" apart from real values such as 0.
 */
#pragma once

#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <optional>

namespace vantelo {

// Stored by index, so the order is part of the saved format: darkTheme is 2, and a new theme can
// only go at the end without changing the meaning of old files.
enum class ThemeType { defaultTheme, lightTheme, darkTheme, systemTheme };
template<>
struct EnumNames<ThemeType> {
    static constexpr std::array<std::string_view, 4> names{"defaultTheme", "lightTheme", "darkTheme", "systemTheme"};
};

enum class MusicControllerStyle { color, blur };
template<>
struct EnumNames<MusicControllerStyle> {
    // Must list the names in enumerator order, as the position is the only link between the two.
    static constexpr std::array<std::string_view, 2> names{"color", "blur"};
};

enum class AlbumCoverStyle { circle, square };
template<>
struct EnumNames<AlbumCoverStyle> {
    static constexpr std::array<std::string_view, 2> names{"circle", "square"};
};

// Section "theme_settings": theme, colours, background and lyric style.
// Enumerations by index; colours are 32-bit ARGB values.
struct ThemeSettings {
    static constexpr const char* sectionKey = "theme_settings";

    ThemeType themeType = ThemeType::defaultTheme;
    bool transparentWindow = true;
    std::optional<QString> customBackground; // a ".jpg" file
    // Independent of customBackground: either can be set while the other is empty.
    std::optional<double> customBackgroundBlur;
    // 64 bits wide because an opaque ARGB colour does not fit a signed 32-bit integer: 0xFFFFFFFF
    // is 4294967295, above the limit of 2147483647.
    std::optional<qint64> primaryColor;
    bool ignoreEmptyLine = true;
    // None: the current lyric line follows the theme.
    ObservableValue<std::optional<qint64>> playingLyricColor;
    ObservableValue<double> playingLyricTextSize{16.0};
    ObservableValue<bool> showSettingIcon{false};
    ObservableValue<MusicControllerStyle> controllerStyle{MusicControllerStyle::color};
    AlbumCoverStyle albumCoverStyle = AlbumCoverStyle::circle;
    ObservableValue<int> musicControllerOffset{0};
    bool powerSaveMode = true;
    ObservableValue<bool> playingLyricCenter{true};

    static const auto& fields()
    {
        // Each entry pairs a key with a member pointer, so the order need not follow the struct:
        // showSettingIcon comes last here but is declared in the middle. A member without an entry
        // would not be part of the table.
        static const auto table = settingsFields(
            field("themeType", &ThemeSettings::themeType),
            field("transparentWindow", &ThemeSettings::transparentWindow),
            field("customBackground", &ThemeSettings::customBackground),
            field("customBackgroundBlur", &ThemeSettings::customBackgroundBlur, realOnly),
            field("primaryColor", &ThemeSettings::primaryColor),
            field("ignoreEmptyLine", &ThemeSettings::ignoreEmptyLine),
            field("playingLyricColor", &ThemeSettings::playingLyricColor),
            field("playingLyricTextSize", &ThemeSettings::playingLyricTextSize, realOnly),
            field("controllerStyle", &ThemeSettings::controllerStyle),
            field("albumCoverStyle", &ThemeSettings::albumCoverStyle),
            field("musicControllerOffset", &ThemeSettings::musicControllerOffset),
            field("powerSaveMode", &ThemeSettings::powerSaveMode),
            field("playingLyricCenter", &ThemeSettings::playingLyricCenter),
            field("showSettingIcon", &ThemeSettings::showSettingIcon));
        return table;
    }

    Json toJson() const;
    static ThemeSettings fromJson(const Json& object);
    // Needs an equality operator on each member type, the ObservableValue wrappers included;
    // without one the defaulted operator would be deleted.
    bool operator==(const ThemeSettings&) const = default;
};


} // namespace vantelo
