/*
 * Backs a settings page with five switches and one choice of list kind, all kept in the `other`
 * section. Getters go through read(), which falls back to default settings until services are set
 * and the section is loaded; the writers do nothing in that state. An accepted write changes the
 * section in place, hands it to saveSection and then emits changed(), which makes QML bindings
 * read their values again. Whether the list kind may be chosen depends on the server record in
 * use, and the setter checks that rule itself. Sub-pages are reached through the router by row
 * name.
 */
#include "ui/settings/PersonalizationModel.h"

#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "ui/router/AppRouter.h"

#include <QVariantMap>

namespace vantelo {

namespace {
// The arguments are positional: an id, then simplified Chinese, traditional Chinese, Spanish and
// English. Swapping two wordings still compiles and shows the wrong language.
const Message kPersonalGeneral{"personalGeneral", "通用", "通用", "General", "General"};
const Message kPersonalTitle{"personalizationTitle", "个性化", "個性化", "Personalización", "Personalization"};
const Message kPersonalTheme{"personalTheme", "主题", "主題", "Tema", "Theme"};
const Message kPersonalLyrics{"personalLyrics", "歌词", "歌詞", "Letras", "Lyrics"};
const Message kPersonalCustomContent{"personalCustomContent", "自定义内容", "自定義內容", "Contenido personalizado",
                                     "Custom Content"};
const Message kPersonalHomePage{"personalHomePage", "首页", "首頁", "Inicio", "Home Page"};
const Message kPersonalRecentFrequent{"personalRecentFrequent", "最近播放与最常播放", "最近播放與最常播放",
                                      "Recientes y más escuchadas", "Recently and Frequently Played"};
// Song and album are the two texts read by name in this file, as labels in
// homeSuggestionChoices().
const Message kPersonalSong{"personalSong", "歌曲", "歌曲", "Canción", "Song"};
const Message kPersonalAlbum{"personalAlbum", "专辑", "專輯", "Álbum", "Album"};
const Message kPersonalControlBar{"personalControlBar", "控制栏", "控制欄", "Barra", "Control Bar"};
const Message kPersonalAlwaysShowTitle{"personalAlwaysShowTitle", "始终显示标题", "始終顯示標題",
                                       "Mostrar título siempre", "Always Show Title"};
const Message kPersonalPlay{"personalPlay", "播放", "播放", "Reproducir", "Play"};
const Message kPersonalAutoOpen{"personalAutoOpen", "自动打开播放页", "自動打開播放頁",
                                "Abrir reproductor automáticamente", "Auto Open Playing Page"};
const Message kPersonalRoaming{"personalRoaming", "音乐漫游", "音樂漫遊", "Viaje Musical", "Music Roaming"};
const Message kPersonalKeepScreenOn{"personalKeepScreenOn", "自动保持屏幕常亮", "自動保持螢幕常亮",
                                    "Mantener pantalla activa automáticamente", "Auto Keep Screen On"};
const Message kPersonalDoubleClick{"personalDoubleClick", "双击播放歌曲", "雙擊播放歌曲",
                                   "Doble toque para reproducir", "Double Click to Play"};

// Maps a key from QML to the address of the matching bool, so that setSwitch() has one write path
// for all five switches. The match is exact and case-sensitive, and an unknown key gives nullptr,
// which the caller has to test. The pointer aims into `settings` and is good only as long as that
// object lives.
bool* personalSwitch(OtherSettings& settings, const QString& key)
{
    if (key == QLatin1String("autoOpenPlayingPage"))
        return &settings.autoOpenPlayingPage;
    if (key == QLatin1String("autoKeepScreenOn"))
        return &settings.autoKeepScreenOn;
    if (key == QLatin1String("showTitleInControlBar"))
        return &settings.showTitleInControlBar;
    if (key == QLatin1String("doubleClickToPlay"))
        return &settings.doubleClickToPlay;
    if (key == QLatin1String("musicRoamingMode"))
        return &settings.musicRoamingMode;
    return nullptr;
}
} // namespace

PersonalizationModel::PersonalizationModel(QObject* parent) : SettingsPageModel(parent) {}

// Returns by value, so a getter can pick one field without holding on to the section. The
// isLoaded() test comes first so that an unloaded section is never read.
OtherSettings PersonalizationModel::read() const
{
    if (!m_services || !m_services->settings().other.isLoaded())
        return OtherSettings{};
    return m_services->settings().other.read();
}

// The values are the enum's own integers, the same numbers that homeSuggestionType() returns and
// chooseHomeSuggestionType() accepts. Labels are looked up on each call, so the changed() sent
// after a language switch brings them in the new language.
QVariantList PersonalizationModel::homeSuggestionChoices() const
{
    return {QVariantMap{{QStringLiteral("value"), int(HomeSuggestionType::song)},
                        {QStringLiteral("label"), kPersonalSong.text()}},
            QVariantMap{{QStringLiteral("value"), int(HomeSuggestionType::album)},
                        {QStringLiteral("label"), kPersonalAlbum.text()}}};
}

// Gives false only for a direct-mode record of type subsonic or jellyfin. A jellyfin record with
// directMode off already returns true at the second test, as does having no current server.
bool PersonalizationModel::homeSuggestionEnabled() const
{
    if (!m_services)
        return true;
    const ServerConfigPtr current = currentServerRecord(m_services->servers());
    if (!current || !current->directMode)
        return true;
    return current->serverType != MusicServerType::subsonic && current->serverType != MusicServerType::jellyfin;
}

void PersonalizationModel::setSwitch(const QString& key, bool value)
{
    if (!m_services || !m_services->settings().other.isLoaded())
        return;
    // The pointer is taken from get(), the writable section, since read() above only yields a copy
    // and a change to that would be lost.
    bool* field = personalSwitch(m_services->settings().other.get(), key);
    if (!field)
        return;
    *field = value;
    saveSection(m_services->settings().other);
    emit changed();
}

// `index` is an enum value, not a row position. It is compared with both kinds before the cast,
// because HomeSuggestionType(index) would accept other integers and they would be saved.
void PersonalizationModel::chooseHomeSuggestionType(int index)
{
    // The enabled rule is tested again here because QML can invoke this method whatever state the
    // page's row is in.
    if (!m_services || !m_services->settings().other.isLoaded() || !homeSuggestionEnabled())
        return;
    if (index != int(HomeSuggestionType::song) && index != int(HomeSuggestionType::album))
        return;
    m_services->settings().other.get().homeSuggestionType = HomeSuggestionType(index);
    saveSection(m_services->settings().other);
    emit changed();
}

// Passes on the router's own result; false also stands for missing services or an unknown row
// name.
bool PersonalizationModel::open(const QString& row)
{
    if (!m_services)
        return false;
    if (row == QLatin1String("theme"))
        return m_services->router().push(QStringLiteral("/settings/theme"));
    if (row == QLatin1String("lyrics"))
        return m_services->router().push(QStringLiteral("/settings/lyrics"));
    if (row == QLatin1String("customContent"))
        return m_services->router().push(QStringLiteral("/settings/custom_content"));
    return false;
}

} // namespace vantelo
