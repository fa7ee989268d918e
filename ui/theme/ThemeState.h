#pragma once

#include "core/settings/ThemeSettings.h"
#include "ui/theme/ColorScheme.h"

#include <QRgb>
#include <optional>

namespace vantelo {

inline constexpr QRgb kDefaultSeedColor = 0xFF013C6B;

enum class ThemeMode { system, light, dark };

// The seed colour and the brightness mode the whole application is drawn with.
struct ThemeState {
    QRgb seedColor = kDefaultSeedColor;
    ThemeMode themeMode = ThemeMode::dark;
    bool operator==(const ThemeState&) const = default;
};

// darkTheme and defaultTheme give dark, lightTheme light, systemTheme system.
ThemeMode themeModeFromSettings(ThemeType type);
// The state the saved theme settings ask for (start-up and theme changes).
ThemeState themeStateFromSettings(const ThemeSettings& settings);

// What the colour scheme is built over: the current theme state and the
// schemes the platform derives from its accent colour, each absent when the
// platform has none (on Linux there is no accent colour).
struct DynamicColorScope {
    ThemeState themeState;
    std::optional<ColorScheme> lightDynamic;
    std::optional<ColorScheme> darkDynamic;
};

// The colour scheme of one brightness: the platform's primary when the user
// chose no colour, else the seed harmonised toward the current state's seed;
// then the tonal-spot scheme of that.
ColorScheme buildThemeData(const DynamicColorScope& scope, bool dark, QRgb seedColor,
                           std::optional<qint64> savedPrimaryColor);

// The default theme is always dark; the others follow their mode, the system
// one the system's appearance.
bool isDarkMode(ThemeType type, bool systemPrefersDark);

} // namespace vantelo
