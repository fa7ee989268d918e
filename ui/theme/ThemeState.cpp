/*
 * Maps the saved theme settings to a seed colour and a brightness mode, and picks the colour that
 * a tonal-spot scheme is built from.
 */
#include "ui/theme/ThemeState.h"

namespace vantelo {

ThemeMode themeModeFromSettings(ThemeType type)
{
    switch (type) {
    case ThemeType::lightTheme:
        return ThemeMode::light;
    case ThemeType::systemTheme:
        return ThemeMode::system;
    case ThemeType::defaultTheme:
    case ThemeType::darkTheme:
        break;
    }
    return ThemeMode::dark;
}

ThemeState themeStateFromSettings(const ThemeSettings& settings)
{
    // The cast keeps the low 32 bits, so a stored -1 becomes 0xFFFFFFFF.
    return ThemeState{settings.primaryColor ? static_cast<QRgb>(*settings.primaryColor) : kDefaultSeedColor,
                      themeModeFromSettings(settings.themeType)};
}

ColorScheme buildThemeData(const DynamicColorScope& scope, bool dark, QRgb seedColor,
                           std::optional<qint64> savedPrimaryColor)
{
    const std::optional<ColorScheme>& platform = dark ? scope.darkDynamic : scope.lightDynamic;
    // A saved colour rules out the platform scheme even when there is one; of that scheme only the
    // primary is used, never its other roles.
    if (platform && !savedPrimaryColor)
        return tonalSpotScheme(platform->primary, dark);
    return tonalSpotScheme(harmonize(seedColor, scope.themeState.seedColor), dark);
}

bool isDarkMode(ThemeType type, bool systemPrefersDark)
{
    switch (themeModeFromSettings(type)) {
    case ThemeMode::dark:
        return true;
    case ThemeMode::light:
        return false;
    case ThemeMode::system:
        break;
    }
    return systemPrefersDark;
}

} // namespace vantelo
