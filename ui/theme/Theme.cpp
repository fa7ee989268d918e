/*
 * Holds the theme in force and turns it into the colours that QML binds to. Saved settings, a
 * change from the theme page and a new system appearance under the system theme all end in
 * apply(), which stores its inputs, rebuilds the scheme, copies it into the colour map and then
 * emits changed(). The light settings list and the role swatches are computed from that scheme on
 * each read, while the dark settings list is fixed.
 */
#include "ui/theme/Theme.h"

#include <cmath>

#include "core/bus/AppEventBus.h"
#include "core/settings/CustomBackground.h"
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
    // Brightness comes from `type`, not from state.themeMode. No platform schemes are passed, so
    // buildThemeData builds from the seed here.
    m_scheme = buildThemeData(DynamicColorScope{state, std::nullopt, std::nullopt}, dark, state.seedColor,
                              savedPrimaryColor);
    // QML holds one constant pointer to this map, so its keys are overwritten in place; bindings
    // on a role follow the map itself, not changed().
    for (const ColorRole& role : colorRoles())
        m_colors.insert(QString::fromLatin1(role.name), QColor::fromRgba(m_scheme.*role.value));
    emit changed();
}

void Theme::applySettings(const ThemeSettings& settings)
{
    // The built-in picture is not shipped: without a file of the user's the
    // pages keep their surface colour.
    const BackgroundImage background = customBackgroundImage(settings);
    // Both background values are set before apply(), whose changed() is what announces them.
    m_backgroundImage = background.builtIn ? QUrl() : QUrl::fromLocalFile(background.filePath);
    const double blur = customBackgroundBlurLevel(settings);
    // The comparison also turns a NaN into 0.
    m_backgroundBlur = blur > 0 ? blur : 0.0;
    apply(themeStateFromSettings(settings), settings.themeType, settings.primaryColor);
}

void Theme::changeTheme(const ThemeState& state)
{
    apply(state, m_type, m_savedPrimaryColor);
    // The lambda keeps a guarded pointer to the bus set at this moment: a bus destroyed within the
    // delay reads as null and nothing is published.
    Clock::instance().schedule(std::chrono::milliseconds(500), this, [bus = m_bus] {
        if (bus)
            bus->publishEvent(ThemeChangedEvent{});
    });
}

namespace {

QVariantMap settingsListTheme(QColor listBackground, QColor sectionBackground, QColor sectionTitle, QColor tileText,
                              QColor tileDescription, QColor leadingIcon, QColor divider, QColor inactive)
{
    return {{QStringLiteral("listBackground"), listBackground},   {QStringLiteral("sectionBackground"), sectionBackground},
            {QStringLiteral("sectionTitle"), sectionTitle},       {QStringLiteral("tileText"), tileText},
            {QStringLiteral("tileDescription"), tileDescription}, {QStringLiteral("leadingIcon"), leadingIcon},
            {QStringLiteral("divider"), divider},                 {QStringLiteral("inactive"), inactive}};
}

} // namespace

QVariantMap Theme::settingsListLightTheme() const
{
    const auto role = [this](QRgb ColorScheme::*value) { return QColor::fromRgba(m_scheme.*value); };
    QColor inactive = role(&ColorScheme::onSurface);
    inactive.setAlphaF(0.38f);
    return settingsListTheme(QColor::fromRgba(0x00000000), role(&ColorScheme::surface), role(&ColorScheme::primary),
                             role(&ColorScheme::onSurface), role(&ColorScheme::onSurfaceVariant),
                             role(&ColorScheme::onSurfaceVariant), role(&ColorScheme::outlineVariant), inactive);
}

QVariantMap Theme::settingsListDarkTheme()
{
    const auto white = [](quint32 argb) { return QColor::fromRgba(argb); };
    return settingsListTheme(white(0x00000000), white(0x14FFFFFF), white(0x8AFFFFFF), white(0xFFFFFFFF),
                             white(0x8AFFFFFF), white(0x8AFFFFFF), white(0x1FFFFFFF), white(0x3DFFFFFF));
}

namespace {

// The relative luminance of a colour (sRGB channels made linear).
double relativeLuminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

constexpr int kPreviewRoleCount = 30;

} // namespace

QVariantList Theme::colorRoleSwatches() const
{
    QVariantList swatches;
    // first() needs colorRoles() to hold at least thirty entries, and their order decides which
    // are shown. Around the 0.5 limit, grey 188 has a luminance of about 0.503 and takes black
    // text, grey 187 about 0.497 and takes white.
    for (const ColorRole& role : colorRoles().first(kPreviewRoleCount)) {
        const QRgb colour = m_scheme.*role.value;
        swatches.append(QVariantMap{
            {QStringLiteral("name"), QString::fromLatin1(role.name)},
            {QStringLiteral("color"), QColor::fromRgba(colour)},
            {QStringLiteral("textColor"), relativeLuminance(colour) > 0.5 ? QColor(Qt::black) : QColor(Qt::white)}});
    }
    return swatches;
}

void Theme::setSystemPrefersDark(bool dark)
{
    if (m_systemPrefersDark == dark)
        return;
    // Kept under every theme type, so a later switch to the system theme starts from the current
    // value.
    m_systemPrefersDark = dark;
    if (m_type == ThemeType::systemTheme)
        apply(m_state, m_type, m_savedPrimaryColor);
}

} // namespace vantelo
