/*
 * Holds the application's routes as one table and answers lookups on it. The table is built on the
 * first call of appRouteTable: buildTable lists the rows through child, a pass over them then
 * derives the page-keeping flags, and the two top-level routes are added last. routeNamed hands
 * out pointers into the table and the titles are pointers to the constants here, so neither may
 * move while the program runs. pageFileOf swaps in television pages at the moment of asking, which
 * leaves the table the same in both modes.
 */
#include "ui/router/AppRouteTable.h"

#include "core/text/Message.h"

#include <vector>

namespace vantelo {

namespace {

// Page titles, also the titles of the placeholders of screens still to come.
const Message kHome{"routeHome", "首页", "首頁", "Inicio", "Home"};
// The four texts after the key keep one order in every constant: Simplified Chinese, Traditional
// Chinese, Spanish, English. They are all plain strings, so a swapped pair compiles and shows up
// only on screen.
const Message kDownloads{"routeDownloads", "下载管理", "下載管理", "Descargas", "Downloads"};
// Titles two rows, "search" and "search/:keyword", which also share their page file, so a change
// of the words shows on both.
const Message kSearch{"routeSearch", "搜索", "搜尋", "Buscar", "Search"};
const Message kLyricsSearch{"routeLyricsSearch", "搜索歌词", "搜尋歌詞", "Buscar letras", "Search Lyrics"};
const Message kSongs{"routeSongs", "歌曲", "歌曲", "Canciones", "Songs"};
const Message kAlbums{"routeAlbums", "专辑", "專輯", "Álbumes", "Albums"};
// Kept apart from kArtistInfo although the Chinese texts are the same: the Spanish and English
// ones differ in number, "Artists" for the list and "Artist" for one.
const Message kArtists{"routeArtists", "艺术家", "藝術家", "Artistas", "Artists"};
const Message kAlbumArtists{"routeAlbumArtists", "专辑艺术家", "專輯藝術家", "Artistas del álbum", "Album Artists"};
const Message kGenres{"routeGenres", "流派", "流派", "Géneros", "Genres"};
const Message kRadio{"routeRadio", "电台", "電台", "Radio", "Radio"};
const Message kGenreDetail{"routeGenreDetail", "流派详情", "流派詳情", "Detalle del género", "Genre"};
const Message kQrServices{"routeQrServices", "扫码传输", "掃碼傳輸", "Transferir por QR", "QR Transfer"};
const Message kQrScanner{"routeQrScanner", "扫描二维码", "掃描二維碼", "Escanear QR", "Scan QR Code"};
const Message kDataTransfer{"routeDataTransfer", "数据传输", "數據傳輸", "Transferencia de datos", "Data Transfer"};
const Message kPlaylistsReorder{"routePlaylistsReorder", "自定义排序", "自定義排序", "Orden personalizado", "Custom Sorting"};
const Message kPlaylistEdit{"routePlaylistEdit", "编辑歌单", "編輯歌單", "Editar lista", "Edit Playlist"};
const Message kSettings{"routeSettings", "设置", "設置", "Configuración", "Settings"};
const Message kLibraries{"routeLibraries", "媒体库", "媒體庫", "Bibliotecas", "Libraries"};
const Message kLibraryHosts{"routeLibraryHosts", "连接地址", "連接地址", "Direcciones", "Addresses"};
// Titles two rows with one page file: "settings/libraries/:id", and "settings/library" near the
// end of the table, which has no id to pass and no name to open it by.
const Message kLibrary{"routeLibrary", "媒体库设置", "媒體庫設置", "Biblioteca", "Library"};
const Message kLibraryPassword{"routeLibraryPassword", "修改密码", "修改密碼", "Cambiar contraseña", "Change Password"};
const Message kLibraryNickname{"routeLibraryNickname", "修改昵称", "修改暱稱", "Cambiar apodo", "Change Nickname"};
const Message kHostAudioQuality{"routeHostAudioQuality", "音质", "音質", "Calidad de audio", "Audio Quality"};
const Message kTheme{"routeTheme", "主题", "主題", "Tema", "Theme"};
const Message kNetwork{"routeNetwork", "网络", "網絡", "Red", "Network"};
const Message kStorage{"routeStorage", "存储", "存儲", "Almacenamiento", "Storage"};
const Message kFeedback{"routeFeedback", "反馈", "反饋", "Comentarios", "Feedback"};
const Message kAbout{"routeAbout", "关于", "關於", "Acerca de", "About"};
const Message kDeveloper{"routeDeveloper", "开发者选项", "開發者選項", "Opciones de desarrollador", "Developer Options"};
const Message kMpv{"routeMpv", "MPV 配置", "MPV 配置", "Configuración de MPV", "MPV Configuration"};
const Message kGesture{"routeGesture", "手势", "手勢", "Gestos", "Gestures"};
const Message kCustomApi{"routeCustomApi", "自定义接口", "自定義接口", "API personalizada", "Custom API"};
const Message kCustomContent{"routeCustomContent", "自定义内容", "自定義內容", "Contenido personalizado", "Custom Content"};
const Message kAudioQuality{"routeAudioQuality", "在线音乐音质", "在線音樂音質", "Calidad en línea", "Online Music Quality"};
const Message kLyricStyle{"routeLyricStyle", "歌词样式", "歌詞樣式", "Estilo de letras", "Lyrics Style"};
const Message kCustomBackground{"routeCustomBackground", "自定义背景", "自定義背景", "Fondo personalizado", "Custom Background"};
const Message kAutoDownload{"routeAutoDownload", "自动下载", "自動下載", "Descarga automática", "Download When Launched"};
const Message kLyrics{"routeLyrics", "歌词", "歌詞", "Letras", "Lyrics"};
const Message kHelps{"routeHelps", "帮助", "幫助", "Ayuda", "Help"};
const Message kHotkeys{"routeHotkeys", "快捷键", "快捷鍵", "Atajos", "Shortcuts"};
const Message kHostEdit{"routeHostEdit", "编辑地址", "編輯地址", "Editar dirección", "Edit Address"};
const Message kVolume{"routeVolume", "音量", "音量", "Volumen", "Volume"};
const Message kLongAudio{"routeLongAudio", "长音频", "長音頻", "Audio largo", "Long Audio"};
const Message kPersonalization{"routePersonalization", "个性化", "個性化", "Personalización", "Personalization"};
const Message kSongInfo{"routeSongInfo", "歌曲详情", "歌曲詳情", "Detalles", "Song Details"};
const Message kTextViewer{"routeTextViewer", "文本查看器", "文本查看器", "Visor de texto", "Text Viewer"};
// AppRouter::openAddress opens this route by the name "urlViewer" in the television layout, with
// the address as query parameter `url`; renaming the row would make that call fail.
const Message kUrlViewer{"routeUrlViewer", "URL 查看器", "URL 查看器", "Visor de URL", "URL Viewer"};
const Message kLogViewer{"routeLogViewer", "最新日志", "最新日誌", "Último registro", "Latest Log"};
const Message kLyricsInfo{"routeLyricsInfo", "歌词信息", "歌詞信息", "Información de letras", "Lyrics Info"};
const Message kSelectArtist{"routeSelectArtist", "选择艺术家", "選擇藝術家", "Seleccionar artista", "Select Artist"};
const Message kArtistInfo{"routeArtistInfo", "艺术家", "藝術家", "Artista", "Artist"};
const Message kHttpInfo{"routeHttpInfo", "最近请求", "最近請求", "Última solicitud", "Latest Request"};
const Message kDuplicates{"routeDuplicates", "重复歌曲检测", "重複歌曲檢測", "Detección de duplicados",
                          "Duplicate Song Detection"};
const Message kDuplicateDetail{"routeDuplicateDetail", "详情", "詳情", "Detalles", "Details"};
const Message kUnorganized{"routeUnorganized", "未整理歌曲检测", "未整理歌曲檢測", "Detección de canciones no organizadas",
                           "Unorganized Songs Detection"};
const Message kNowPlaying{"routeNowPlaying", "正在播放", "正在播放", "Reproduciendo", "Now Playing"};
const Message kUiTest{"routeUiTest", "界面测试", "界面測試", "Prueba de interfaz", "UI Test"};

// Makes one row of the table. The row keeps the address of `title`, not a copy, so the argument
// has to be a constant that lives as long as the table; a Message written in the call would be
// gone by the time the title is read. A row given no page file shows the placeholder page.
RouteDefinition child(const char* name, const char* path, const Message& title, const char* page = kPlaceholderPage)
{
    return RouteDefinition{QString::fromLatin1(name), QString::fromLatin1(path), &title, QString::fromLatin1(page)};
}

// Rows with an empty name can be reached by location only, because routeNamed refuses an empty
// name. "settings/libraries/hosts" stands ahead of "settings/libraries/:id", which has as many
// segments and whose `:id` could stand for "hosts" too; keep a fixed path before a pattern that
// could also take it. A new child belongs inside the list, so that the loop below sets its flags.
std::vector<RouteDefinition> buildTable()
{
    std::vector<RouteDefinition> table{
        child("/", "/", kHome, "ui/home/HomePage.qml"),
        child("downloads", "downloads", kDownloads, "ui/downloads/DownloadManagerPage.qml"),
        child("search", "search", kSearch, "ui/search/SearchPage.qml"),
        child("searchKeyword", "search/:keyword", kSearch, "ui/search/SearchPage.qml"),
        child("searchLyrics", "lyrics/search", kLyricsSearch, "ui/lyrics/LyricsSearchPage.qml"),
        child("songs", "songs", kSongs, "ui/songs/SongsRoutePage.qml"),
        child("albums", "albums", kAlbums, "ui/albums/AlbumListPage.qml"),
        child("artists", "artists", kArtists, "ui/artists/ArtistListPage.qml"),
        child("albumArtists", "albumArtists", kAlbumArtists, "ui/artists/ArtistListPage.qml"),
        child("genres", "genres", kGenres, "ui/genres/GenresPage.qml"),
        child("radio", "radio", kRadio, "ui/details/RadioPage.qml"),
        child("genresDetail", "genres/detail", kGenreDetail, "ui/genres/GenreDetailPage.qml"),
        child("qrcodeServices", "qrcode/services", kQrServices, "ui/transfer/ReceiveDataPage.qml"),
        child("qrcodeScanners", "qrcode/scanners", kQrScanner, "ui/transfer/QrScanPage.qml"),
        child("dataTransfer", "data_transfer", kDataTransfer, "ui/transfer/DataTransferPage.qml"),
        child("playlistsReorder", "playlists/reorder", kPlaylistsReorder, "ui/playlists/CustomSortPage.qml"),
        child("playlistsEdit", "playlists/edit", kPlaylistEdit, "ui/playlists/PlaylistEditPage.qml"),
        child("settings", "settings", kSettings, "ui/settings/SettingsRootPage.qml"),
        child("libraryListSettings", "settings/libraries", kLibraries, "ui/settings/LibraryListPage.qml"),
        child("libraryHostSettings", "settings/libraries/hosts", kLibraryHosts, "ui/settings/LibraryHostsPage.qml"),
        child("librarySettings", "settings/libraries/:id", kLibrary, "ui/settings/LibrarySettingsPage.qml"),
        child("libraryPasswordSettings", "settings/libraries/:id/password", kLibraryPassword,
              "ui/settings/LibraryPasswordPage.qml"),
        child("libraryNicknameSettings", "settings/libraries/:id/nickname", kLibraryNickname,
              "ui/settings/LibraryAliasPage.qml"),
        child("libraryHostAudioQualitySettings", "settings/libraries/:id/:host/audio_quality", kHostAudioQuality,
              "ui/settings/LibraryHostQualityPage.qml"),
        child("themeSettings", "settings/theme", kTheme, "ui/settings/ThemeSettingsPage.qml"),
        child("networkSettings", "settings/network", kNetwork, "ui/settings/NetworkSettingsPage.qml"),
        child("", "settings/storage", kStorage, "ui/settings/StorageSettingsPage.qml"),
        child("", "settings/feedback", kFeedback, "ui/settings/FeedbackPage.qml"),
        child("", "settings/about", kAbout, "ui/settings/AboutPage.qml"),
        child("", "settings/developer", kDeveloper, "ui/settings/DeveloperPage.qml"),
        child("mpvSettings", "settings/mpv", kMpv, "ui/settings/MpvSettingsPage.qml"),
        child("", "settings/gesture", kGesture, "ui/settings/GestureSettingsPage.qml"),
        child("", "settings/custom_api", kCustomApi, "ui/settings/CustomApiSettingsPage.qml"),
        child("", "settings/custom_content", kCustomContent, "ui/settings/CustomContentSettingsPage.qml"),
        child("", "settings/audio_quality", kAudioQuality, "ui/settings/AudioQualitySettingsPage.qml"),
        child("", "settings/theme/lyric", kLyricStyle, "ui/settings/LyricStylePage.qml"),
        child("", "settings/theme/custom_background", kCustomBackground, "ui/settings/CustomBackgroundPage.qml"),
        child("", "settings/transform/auto_download", kAutoDownload, "ui/settings/AutoDownloadSettingsPage.qml"),
        child("", "settings/lyrics", kLyrics, "ui/settings/LyricSettingsPage.qml"),
        child("helpsSettings", "settings/helps", kHelps, "ui/settings/HelpSettingsPage.qml"),
        child("hotkeysSettings", "settings/helps/hotkeys", kHotkeys, "ui/settings/ShortcutsPage.qml"),
        child("LibraryHostEditSettings", "settings/host/edit", kHostEdit, "ui/settings/LibraryHostEditPage.qml"),
        child("volumeSettings", "settings/volume", kVolume, "ui/settings/VolumeSettingsPage.qml"),
        child("", "settings/long_audio", kLongAudio, "ui/settings/LongAudioSettingsPage.qml"),
        child("", "settings/personalization", kPersonalization, "ui/settings/PersonalizationPage.qml"),
        child("songInfo", "song_info", kSongInfo, "ui/details/SongDetailsPage.qml"),
        child("textViewer", "text_viewer", kTextViewer, "ui/settings/TextViewerPage.qml"),
        child("urlViewer", "url_viewer", kUrlViewer, "ui/shell/UrlViewerPage.qml"),
        child("logViewer", "log_viewer", kLogViewer, "ui/settings/LogViewerPage.qml"),
        child("", "lyrics_info", kLyricsInfo, "ui/lyrics/LyricsTextPage.qml"),
        child("selectArtist", "select_artist", kSelectArtist, "ui/artists/SelectArtistPage.qml"),
        child("artistInfo", "artist_info", kArtistInfo, "ui/artists/ArtistDetailPage.qml"),
        child("", "http_info", kHttpInfo, "ui/settings/LatestRequestPage.qml"),
        child("", "duplicate_detection", kDuplicates, "ui/tools/DuplicateDetectionPage.qml"),
        child("duplicateDetail", "duplicate_detail", kDuplicateDetail, "ui/tools/DuplicateDetailPage.qml"),
        child("unorganizedDetail", "unorganized_detail", kUnorganized, "ui/tools/UnorganizedSongsPage.qml"),
        // The library page without an id (no library in use): its fallbacks.
        child("", "settings/library", kLibrary, "ui/settings/LibrarySettingsPage.qml"),
    };
    // Sets the flags from name, path and page file rather than in each row, so renaming a file can
    // change how its page is kept. "ui/settings/LibraryAliasPage.qml" fails the third test and
    // gets keptAlive false; "ui/settings/LyricStylePage.qml" passes all three and gets true. The
    // two paths checked last pass the file tests too, so they need the extra step, which can only
    // turn the flag off. Only "songs" is keyed by its full location, so two locations of it count
    // as two pages.
    for (RouteDefinition& route : table) {
        route.keyedByFullLocation = route.name == QLatin1String("songs");
        // Each opening of a lyrics page is about its own song, and closing one brings the panel back.
        // A library page holds its server's address orderer only while it is open.
        route.keptAlive = !route.page.startsWith(QLatin1String("ui/transfer/"))
                          && !route.page.startsWith(QLatin1String("ui/lyrics/"))
                          && !route.page.startsWith(QLatin1String("ui/settings/Library"));
        // The about and feedback pages count taps and refused sends afresh at each opening.
        if (route.path == QLatin1String("settings/about") || route.path == QLatin1String("settings/feedback"))
            route.keptAlive = false;
    }
    // Its path starts with a slash and it is no child of "/", so AppRouter::go stacks it without
    // "/" below, and push and pop animate it. It is added after the loop and keeps the default
    // flags; AppRouter::describe reports keepAlive false for it in any case.
    RouteDefinition nowPlaying = child("nowPlaying", "/now_playing", kNowPlaying, "ui/nowplaying/TvNowPlayingPage.qml");
    nowPlaying.childOfRoot = false;
    RouteDefinition uiTest = child("uiTest", "/ui_test", kUiTest, "ui/shell/UiTestPage.qml");
    uiTest.childOfRoot = false;
    table.push_back(nowPlaying);
    table.push_back(uiTest);
    return table;
}

} // namespace

// Gives the path in absolute form: "songs" becomes "/songs", while "/now_playing" and "/" come
// back unchanged. Without the test the root would turn into "//", and AppRouter::go, which
// compares with "/", would no longer recognise it.
QString RouteDefinition::pattern() const
{
    if (path.startsWith(u'/'))
        return path;
    return u'/' + path;
}

// The local static is built once, on the first call, even when threads call at the same time, and
// is not changed afterwards. The span and the pointers taken from it therefore stay valid until
// the program ends.
std::span<const RouteDefinition> appRouteTable()
{
    static const std::vector<RouteDefinition> table = buildTable();
    return table;
}

// The tests go by exact route name, so "albumArtists" and "searchKeyword" keep their own page in
// television mode. The mode is an argument rather than part of the row, so a switch of mode takes
// effect the next time the page is asked for.
QString pageFileOf(const RouteDefinition& route, bool tvMode)
{
    if (route.name == QLatin1String("/") && tvMode)
        return QStringLiteral("ui/shell/tv/MainShell.qml");
    if (route.name == QLatin1String("songs") && tvMode)
        return QStringLiteral("ui/songs/TvSongListPage.qml");
    if (route.name == QLatin1String("albums") && tvMode)
        return QStringLiteral("ui/albums/TvAlbumListPage.qml");
    return route.page;
}

// An empty name is turned away first because many rows have one; the search would otherwise answer
// it with the first of them, "settings/storage". The comparison respects case:
// "LibraryHostEditSettings" is found only with its capital L. The result points into the table, so
// the caller must not delete it.
const RouteDefinition* routeNamed(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (const RouteDefinition& route : appRouteTable())
        if (route.name == name)
            return &route;
    return nullptr;
}

} // namespace vantelo
