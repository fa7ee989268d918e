#include "ui/theme/Theme.h"

#include "core/bus/AppEventBus.h"
#include "core/time/Clock.h"
#include "model/events/AppEvents.h"

namespace vantelo {

Theme& Theme::instance()
{
    static Theme theme;
    return theme;
}

Theme::Theme()
{
    apply(ThemeState{}, ThemeType::defaultTheme, std::nullopt);
}

void Theme::apply(const ThemeState& state, ThemeType type, std::optional<qint64> savedPrimaryColor)
{
    m_state = state;
    m_type = type;
    m_savedPrimaryColor = savedPrimaryColor;
    const bool dark = isDarkMode(type, m_systemPrefersDark);
    m_scheme = buildThemeData(DynamicColorScope{state, std::nullopt, std::nullopt}, dark, state.seedColor,
                              savedPrimaryColor);
    for (const ColorRole& role : colorRoles())
        m_colors.insert(QString::fromLatin1(role.name), QColor::fromRgba(m_scheme.*role.value));
    emit changed();
}

void Theme::applySettings(const ThemeSettings& settings)
{
    apply(themeStateFromSettings(settings), settings.themeType, settings.primaryColor);
}

void Theme::changeTheme(const ThemeState& state)
{
    apply(state, m_type, m_savedPrimaryColor);
    Clock::instance().schedule(std::chrono::milliseconds(500), this,
                               [] { appEventBus().publishEvent(ThemeChangedEvent{}); });
}

void Theme::setSystemPrefersDark(bool dark)
{
    if (m_systemPrefersDark == dark)
        return;
    m_systemPrefersDark = dark;
    if (m_type == ThemeType::systemTheme)
        apply(m_state, m_type, m_savedPrimaryColor);
}

} // namespace vantelo
