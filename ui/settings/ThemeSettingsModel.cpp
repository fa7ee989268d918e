/*
 * Offers the theme settings to the page as plain numbers, flags and value/label lists, and writes
 * the user's choices back. Setters ignore calls until the settings are loaded, then edit the theme
 * section, save it and emit changed. Theme type and primary colour also go through saveAndApply,
 * which updates the shared Theme at once; cover style and power saving publish a ThemeChangedEvent
 * instead. Before loading, the getters answer with fixed fallbacks.
 */
#include "ui/settings/ThemeSettingsModel.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/CustomBackground.h"
#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "model/events/AppEvents.h"
#include "ui/router/AppRouter.h"
#include "ui/settings/BackgroundPalette.h"
#include "ui/theme/Theme.h"
#include "ui/theme/ThemeState.h"

#include <QImage>
#include <QVariantMap>

namespace vantelo {

namespace {
const Message kThemeTitle{"themeSettingsTitle", "主题", "主題", "Tema", "Theme"};
const Message kThemeGlobal{"themeGlobal", "全局", "全局", "Global", "Global"};
const Message kThemeType{"themeTypeRow", "类型", "類型", "Tipo", "Theme Type"};
const Message kThemeDefault{"themeDefaultTheme", "默认主题", "默認主題", "Tema predeterminado", "Default Theme"};
const Message kThemeLight{"themeLightTheme", "浅色主题", "淺色主題", "Tema claro", "Light Theme"};
const Message kThemeDark{"themeDarkTheme", "深色主题", "深色主題", "Tema oscuro", "Dark Theme"};
const Message kThemeSystem{"themeFollowSystem", "跟随系统", "跟隨系統", "Según sistema", "Follow System"};
const Message kThemePrimaryColor{"themePrimaryColor", "主题色", "主題色", "Color principal", "Primary Color"};
const Message kThemeColorDefault{"themeColorDefault", "默认", "默認", "Predeterminado", "Default"};
const Message kThemeRed{"themeColorRed", "红色", "紅色", "Rojo", "Red"};
const Message kThemePink{"themeColorPink", "粉色", "粉色", "Rosa", "Pink"};
const Message kThemePurple{"themeColorPurple", "紫色", "紫色", "Morado", "Purple"};
const Message kThemeIndigo{"themeColorIndigo", "靛蓝色", "靛藍色", "Índigo", "Indigo"};
const Message kThemeBlue{"themeColorBlue", "蓝色", "藍色", "Azul", "Blue"};
const Message kThemeCyan{"themeColorCyan", "青色", "青色", "Cian", "Cyan"};
const Message kThemeTeal{"themeColorTeal", "蓝绿色", "藍綠色", "Verde azulado", "Teal"};
const Message kThemeGreen{"themeColorGreen", "绿色", "綠色", "Verde", "Green"};
const Message kThemeLime{"themeColorLime", "黄绿色", "黃綠色", "Lima", "Lime"};
const Message kThemeYellow{"themeColorYellow", "黄色", "黃色", "Amarillo", "Yellow"};
const Message kThemeOrange{"themeColorOrange", "橙色", "橙色", "Naranja", "Orange"};
const Message kThemeCustomBackground{"themeCustomBackground", "自定义背景", "自定義背景", "Fondo personalizado",
                                     "Custom Background"};
const Message kThemeNowPlaying{"themeNowPlayingPage", "播放页", "播放頁", "Reproduciendo", "Now Playing Page"};
const Message kThemeCoverStyle{"themeCoverStyle", "封面", "封面", "Portada", "Cover Style"};
const Message kThemeCircle{"themeCircle", "圆形", "圓形", "Circular", "Circle"};
const Message kThemeSquare{"themeSquare", "方形", "方形", "Cuadrado", "Square"};
const Message kThemeLyricsStyle{"themeLyricsStyle", "歌词", "歌詞", "Letra", "Lyrics Style"};
const Message kThemeSettingsPage{"themeSettingsPage", "设置页面", "設置頁面", "Página de configuración",
                                 "Settings Page"};
const Message kThemeSettingsIcon{"themeSettingsItemIcon", "设置项图标", "設置項圖標",
                                 "Icono del elemento de configuración", "Settings Item Icon"};
const Message kThemeBatterySave{"themeBatterySaveMode", "省电模式", "省電模式", "Ahorro de batería", "Battery Save Mode"};
const Message kThemeBatterySaveHint{
    "themeBatterySaveHint", "省电模式下将禁用封面等组件的循环动画以降低 CPU 占用。",
    "省電模式下將禁用封面等組件的循環動畫以降低 CPU 佔用。", "Desactiva animaciones.",
    "In power saving mode, the looping animations of components such as covers will be disabled to reduce CPU usage."};

// The colour is held as alpha, red, green and blue in 64 bits, because a value such as 0xFFF44336
// is too large for a signed 32-bit int.
struct OfferedColor {
    qint64 value;
    const Message& label;
};
// Sets both the order of the swatches and which colours choosePrimaryColor accepts. Each entry is
// fully opaque and so never 0, which leaves 0 free to stand for the default choice.
const OfferedColor kOfferedColors[] = {
    {0xFFF44336, kThemeRed},  {0xFFE91E63, kThemePink},  {0xFF9C27B0, kThemePurple}, {0xFF3F51B5, kThemeIndigo},
    {0xFF2196F3, kThemeBlue}, {0xFF00BCD4, kThemeCyan},  {0xFF009688, kThemeTeal},   {0xFF4CAF50, kThemeGreen},
    {0xFFCDDC39, kThemeLime}, {0xFFFFEB3B, kThemeYellow}, {0xFFFF9800, kThemeOrange}};

QVariantMap themeChoice(qint64 value, const QString& label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// The seed colour of the current background picture, none without one.
std::optional<qint64> backgroundSeedColor(const ThemeSettings& theme)
{
    // A built-in background gives no seed, so the picture is only loaded and analysed when the
    // user has set one.
    const BackgroundImage background = customBackgroundImage(theme);
    if (background.builtIn)
        return std::nullopt;
    const std::optional<QRgb> seed = extractPalette(QImage(background.filePath)).seedColor();
    // QRgb is unsigned, so widening keeps the value positive and comparable with the table:
    // 0xFF2196F3 becomes 4280391411.
    return seed ? std::optional<qint64>(qint64(*seed)) : std::nullopt;
}
} // namespace

const QList<qint64>& ThemeSettingsModel::offeredColors()
{
    // Built once on first use and kept for the whole run, so the returned reference stays valid.
    static const QList<qint64> colours = [] {
        QList<qint64> values;
        for (const OfferedColor& colour : kOfferedColors)
            values.append(colour.value);
        return values;
    }();
    return colours;
}

ThemeSettingsModel::ThemeSettingsModel(QObject* parent) : SettingsPageModel(parent) {}

int ThemeSettingsModel::themeType() const
{
    // Returned as an int to match the "value" entries of themeTypeChoices; the same holds for
    // coverStyle and its choices.
    return loaded() ? int(m_services->settings().theme.read().themeType) : int(ThemeType::defaultTheme);
}

QVariantList ThemeSettingsModel::themeTypeChoices() const
{
    return {themeChoice(int(ThemeType::defaultTheme), kThemeDefault.text()),
            themeChoice(int(ThemeType::lightTheme), kThemeLight.text()),
            themeChoice(int(ThemeType::darkTheme), kThemeDark.text()),
            themeChoice(int(ThemeType::systemTheme), kThemeSystem.text())};
}

qint64 ThemeSettingsModel::primaryColor() const
{
    if (!loaded())
        return 0;
    // Both an unset colour and one outside the table are reported as 0, the value of the default
    // choice. A stored 0xFF123456, for example, reads as 0 here but stays in the settings.
    const std::optional<qint64> stored = m_services->settings().theme.read().primaryColor;
    // A colour taken from a background picture is none of the offered ones.
    return stored && offeredColors().contains(*stored) ? *stored : 0;
}

QVariantList ThemeSettingsModel::primaryColorChoices() const
{
    // The default entry comes first and carries no "swatch", unlike the colours after it.
    QVariantList choices{themeChoice(0, kThemeColorDefault.text())};
    for (const OfferedColor& colour : kOfferedColors) {
        QVariantMap choice = themeChoice(colour.value, colour.label.text());
        choice.insert(QStringLiteral("swatch"), QColor::fromRgba(QRgb(colour.value)));
        choices.append(choice);
    }
    return choices;
}

bool ThemeSettingsModel::showsCustomBackground() const
{
    // Tied to the default theme type, the same one for which applyThemeType takes its colour from
    // the background picture.
    return !tvMode() && themeType() == int(ThemeType::defaultTheme);
}

int ThemeSettingsModel::coverStyle() const
{
    return loaded() ? int(m_services->settings().theme.read().albumCoverStyle) : int(AlbumCoverStyle::circle);
}

QVariantList ThemeSettingsModel::coverStyleChoices() const
{
    return {themeChoice(int(AlbumCoverStyle::circle), kThemeCircle.text()),
            themeChoice(int(AlbumCoverStyle::square), kThemeSquare.text())};
}

bool ThemeSettingsModel::showSettingIcon() const
{
    return loaded() && m_services->settings().theme.read().showSettingIcon.value();
}

// Reads as on until the settings are loaded, the opposite of showSettingIcon, which reads as off.
bool ThemeSettingsModel::powerSaveMode() const { return !loaded() || m_services->settings().theme.read().powerSaveMode; }

// Callers must have checked loaded() first, as the services are used here without a test. The
// edited section is saved, then given to the Theme, and changed comes last so that bindings read
// again after the new theme is in place.
void ThemeSettingsModel::saveAndApply()
{
    saveSection(m_services->settings().theme);
    const ThemeSettings& theme = m_services->settings().theme.read();
    Theme::instance().applySettings(theme);
    Theme::instance().changeTheme(themeStateFromSettings(theme));
    emit changed();
}

void ThemeSettingsModel::applyThemeType(int type)
{
    // The range test relies on defaultTheme being the lowest enumerator and systemTheme the
    // highest; a type added outside that range would be refused.
    if (!loaded() || type < int(ThemeType::defaultTheme) || type > int(ThemeType::systemTheme))
        return;
    ThemeSettings& theme = m_services->settings().theme.get();
    theme.themeType = ThemeType(type);
    // Returning to the default theme replaces the stored primary colour with the picture's seed,
    // or clears it when there is none. The other types leave the stored colour alone.
    if (theme.themeType == ThemeType::defaultTheme)
        theme.primaryColor = backgroundSeedColor(theme);
    saveAndApply();
}

void ThemeSettingsModel::choosePrimaryColor(qint64 colour)
{
    // Accepts 0 or an offered colour; any other number changes nothing.
    if (!loaded() || (colour != 0 && !offeredColors().contains(colour)))
        return;
    ThemeSettings& theme = m_services->settings().theme.get();
    // 0 is stored as no value at all, so the settings never hold it as a real colour.
    theme.primaryColor = colour == 0 ? std::nullopt : std::optional<qint64>(colour);
    saveAndApply();
}

void ThemeSettingsModel::chooseCoverStyle(int style)
{
    // The two styles are compared one by one, so a new style has to be added here as well as in
    // coverStyleChoices.
    if (!loaded() || (style != int(AlbumCoverStyle::circle) && style != int(AlbumCoverStyle::square)))
        return;
    m_services->settings().theme.get().albumCoverStyle = AlbumCoverStyle(style);
    saveSection(m_services->settings().theme);
    emit changed();
    // Published after the save, so a listener that reads the settings in response finds the new
    // style.
    m_services->bus().publishEvent(ThemeChangedEvent{});
}

void ThemeSettingsModel::setShowSettingIcon(bool value)
{
    if (!loaded())
        return;
    m_services->settings().theme.get().showSettingIcon.set(value);
    saveSection(m_services->settings().theme);
    // Only this model's own signal is emitted; unlike the cover style and power saving, this
    // switch publishes no event on the bus.
    emit changed();
}

void ThemeSettingsModel::setPowerSaveMode(bool value)
{
    if (!loaded())
        return;
    m_services->settings().theme.get().powerSaveMode = value;
    saveSection(m_services->settings().theme);
    emit changed();
    m_services->bus().publishEvent(ThemeChangedEvent{});
}

bool ThemeSettingsModel::open(const QString& row)
{
    // Needs the services for the router but not the loaded settings. The result tells whether the
    // push succeeded; an unknown row gives false.
    if (!m_services)
        return false;
    if (row == QLatin1String("customBackground"))
        return m_services->router().push(QStringLiteral("/settings/theme/custom_background"));
    if (row == QLatin1String("lyricsStyle"))
        return m_services->router().push(QStringLiteral("/settings/theme/lyric"));
    return false;
}

} // namespace vantelo
