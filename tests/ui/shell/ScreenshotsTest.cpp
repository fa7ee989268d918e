/*
 * Renders the application's QML pages, dialogs and widgets in GoogleTest cases and saves them as
 * PNG files in four looks: English and Simplified Chinese, light and dark. Each case first asks
 * for the output folder and skips when VANTELO_SCREENSHOTS_DIR is unset. It then prepares fixture
 * data, enters a look, loads QML into a test::QmlScreen, waits for the models it needs, lets the
 * screen settle and saves a grab. The language and theme are process-wide state, so a screen has
 * to be built and grabbed while its look is in force. No image is compared: a case fails when QML
 * does not load, an expected item or row count never appears, or a file cannot be written.
 */
#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/SharedUiState.h"
#include "playback/player/PlayerController.h"
#include "library/artists/ArtistRouteArgs.h"
#include "library/home/HomeDataBloc.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "library/playlists/PlaylistFileFlows.h"
#include "ui/playlists/QmlPlaylistDialogs.h"
#include "ui/nowplaying/OutputPickerModel.h"
#include "app/startup/StateHolderRegistry.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "library/lyrics/LyricsPageServices.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "server/http/NativeHttpClientHolder.h"
#include "core/settings/CustomApiConfig.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"
#include "store/sync/ServerSyncRunner.h"
#include "library/home/SuggestionBloc.h"
#include "PlaybackSettings.h"
#include "ScriptedPlayerBackend.h"
#include "core/text/Localization.h"
#include "ui/router/AppRouteTable.h"
#include "ui/router/RouteMatch.h"
#include "ui/theme/Theme.h"
#include "ui/statusbar/StatusBarControlStrip.h"
#include "ui/shell/menu/AppMenuModel.h"
#include "core/shell/HotkeyBloc.h"
#include "ui/shell/update/UpdateInfoNotifier.h"
#include "core/shell/PackageInfo.h"

#include "EventLoop.h"
#include "tests/ui/transfer/TransferScreenFixture.h"
#include "QmlScreen.h"
#include "ui/widgets/dialogs/AddToPlaylistModel.h"
#include "RunningTask.h"
#include "tests/ui/downloads/DownloadScreenFixture.h"
#include "tests/ui/login/LoginScreenFixture.h"
#include "tests/ui/settings/SettingsPagesFixture.h"
#include "FakeServerApi.h"
#include "store/cache/AudioCacheTrim.h"
#include "server/http/CustomApiExchange.h"
#include "TestSecrets.h"
#include "tests/ui/settings/LibraryPagesFixture.h"
#include "ui/settings/LibrarySettingsModel.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "store/db/PlaylistEntity.h"
#include "store/db/PlaylistQueries.h"
#include "library/lists/ListRequests.h"
#include "server/audio_station/AudioStationApi.h"
#include "store/db/ArtistQueries.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "ui/songs/SongFilterPanel.h"
#include "library/lists/ListRequests.h"
#include "server/registry/ServerKinds.h"
#include "fakes/FakeAudioStationServer.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/TestServerRecords.h"
#include "ui/songs/SongListMenu.h"
#include "ui/widgets/songlist/SongListPageBase.h"
#include "ui/widgets/songlist/SongsPageServices.h"
#include "ui/songs/SongActionSheetModel.h"
#include "ui/widgets/songlist/SongActions.h"
#include "FakeClock.h"

#include <QUrlQuery>
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/library/support/ScriptedPlaylistDialogs.h"
#include "tests/ui/songs/SongListMenusFrame.h"
#include "tests/ui/albums/AlbumGridFixture.h"
#include "ui/genres/GenreRoutes.h"
#include "tests/ui/support/TestSettings.h"
#include "ui/root/QmlTypes.h"
#include "server/covers/CoverFileCache.h"
#include "core/storage/CachePaths.h"
#include "core/storage/SafeFileName.h"
#include "ui/widgets/covers/CoverServices.h"
#include "tests/ui/details/RadioPageFixture.h"
#include "server/settings/ServerSettingsSections.h"
#include "server/clients/ServerApiFactory.h"
#include "FakeServerApi.h"

#include <QAbstractAnimation>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QTest>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The window frame for tests that move by route: they load it first and then call
// screen.router().go(), which changes the page inside it. Dialog tests load it as well, because
// the panel layer they open their dialogs in belongs to this shell.
const QByteArray kWindowFrame = R"(
    import Vantelo
    ShellContent { router: AppServices.router })";

// A location of each route, with fixture arguments where it takes some.
QString fixtureLocation(const RouteDefinition& route)
{
    // One set of path parameters is offered to all routes, whichever of the three names a route's
    // pattern asks for. A route that needs a parameter with another name needs it added here.
    RouteParameters path{{"id", "1"}, {"host", "h1"}, {"keyword", "Jay"}};
    RouteParameters query;
    if (route.name == QLatin1String("urlViewer"))
        query.insert(QStringLiteral("url"), QStringLiteral("https://example.org/vantelo/releases/latest"));
    // The song list route chooses its list by the "type" query parameter, so without one it would
    // have no list to show.
    if (route.name == QLatin1String("songs"))
        query.insert(QStringLiteral("type"), QStringLiteral("suggest"));
    // When locationOf() gives no value the route falls back to "/". Its shot then shows the root
    // page, and because file names come from the location it is saved as "root-<look>.png", over
    // any earlier shot of that name.
    return locationOf(route, path, query).value_or(QStringLiteral("/"));
}

// Turns a location into a file stem by dropping the query and the leading slash and replacing the
// other slashes. For example "/settings/theme?x=1" becomes "/settings/theme", then
// "settings/theme", then "settings_theme". Locations that differ just in their query get the same
// stem, so the later shot replaces the earlier one.
QString fileNameOf(const QString& location)
{
    QString name = location.section(u'?', 0, 0).mid(1);
    name.replace(u'/', u'_');
    // The location "/" is empty once its slash is dropped, and an empty stem would give a file
    // named "-en-light.png", so it gets a word of its own.
    return name.isEmpty() ? QStringLiteral("root") : name;
}


// The fixtures of the shared dialogs and widgets: each is opened in the
// shell's panel layer or placed on an empty page.
struct DialogFixture {
    // Stem of the image file. It has to differ between the entries of kDialogs, or one dialog's
    // images overwrite another's.
    const char* name;
    // One QML root object without import lines; EveryDialog puts the imports in front before it
    // compiles the text.
    const char* qml;
    // True sends the component to the shell's panel layer, which creates it. False makes the test
    // create the item itself and lay it over the shell.
    bool inPanel;
    // Passed for both flags of showAppDialog(). It has no effect when inPanel is false.
    bool centered;
};

// Each entry yields eight images: two window sizes in four looks. The texts are C++ raw strings,
// so a backslash reaches QML unchanged: \" inside a message is a QML escape for a quote, and \n is
// a line break made by QML. A new entry needs no other change, as EveryDialog walks the whole
// array.
const DialogFixture kDialogs[] = {
    {"confirm_dialog", R"(ConfirmDialog {
        type: "warning"; title: "Delete playlist"; message: "The playlist \"Road trip\" will be deleted."
        confirmLabel: "Delete"; cancelLabel: "Cancel"; checkboxLabel: "Do not ask again" })", true, true},
    {"choice_list_dialog", R"(ChoiceListDialog {
        dialogTitle: "Sort"
        items: [{ label: "Title" }, { label: "Year", enabled: false }, { label: "Artist", checked: true }] })", true, false},
    {"single_action_dialog", R"(SingleActionDialog {
        dialogTitle: "New version 1.2.0"; confirmLabel: "Update"
        text: "Faster start-up.\nLyrics follow the song again after a seek." })", true, true},
    {"mini_player_bar", R"(Rectangle { color: Theme.colors.surfaceContainerHighest
        MiniPlayerBar {
            width: 300; height: 50; windowMode: null
            bar: ControlBarModel {}
            info: NowPlayingInfoModel {}
        } })",
     false, false},
    {"playlist_edit_page", R"(PlaylistEditPage { route: ({ extra: { playlistId: "p1", playlistName: "Road trip",
        comment: "Summer 2026" } }) })", false, false},
    {"empty_placeholder", R"(Rectangle { color: Theme.colors.surface; EmptyPlaceholder { anchors.fill: parent } })", false, false},
    {"load_more_footer", R"(Rectangle {
        color: Theme.colors.surface
        Column {
            anchors.centerIn: parent; spacing: 16
            LoadMoreFooter {}
            LoadMoreFooter { loading: true }
            LoadMoreFooter { failed: true } } })", false, false},
    {"auto_play_dialog", R"(AutoPlayDialog {})", true, true},
    {"now_playing_tab_bar", R"(Rectangle {
        color: Theme.colors.surface
        Column {
            width: parent.width; spacing: 16
            NowPlayingTabBar { width: parent.width; tabCount: 2 }
            NowPlayingTabBar { width: parent.width; tabCount: 3 }
            Row { x: 16; spacing: 16
                FocusChip { text: "Focus chip"; focus: true }
                HoverLinkText { width: 120; text: "A link that is much too long" } } } })", false, false},
    {"sleep_timer_dialog", "SleepTimerDialog {}", true, false},
    {"cellular_prompt", "CellularPromptDialog {}", true, true},
    {"genre_partition_hint", R"(ConfirmDialog {
        type: "info"; title: L10n.texts.genreTipTitle; message: L10n.texts.genreTipMessage
        confirmLabel: L10n.texts.genreTipSettings; cancelLabel: L10n.texts.genreTipGotIt })", true, true},
    {"shared_widgets", R"(Rectangle {
        color: Theme.colors.surface
        Column {
            width: parent.width; spacing: 16; topPadding: 16
            Rectangle {
                width: parent.width; height: 56; color: "#37474f"
                Row { x: 16; anchors.verticalCenter: parent.verticalCenter; spacing: 8
                    FocusButton { text: "Albums"; iconName: "album"; shrink: true; focus: true }
                    FocusButton { text: "Songs"; shrink: true }
                    FocusButton { text: "Liked"; iconName: "favorite"; shrink: true; selected: true }
                    FocusButton { iconName: "search"; ToolTip.text: "Search" } } }
            SelectionActionBar {
                width: parent.width
                Repeater { model: ["Download", "Delete File", "Add", "Remove", "Select All"]; Button { text: modelData } } }
            Column { width: parent.width
                Repeater { model: ["Home", "Music Library", "Favorites"]
                    ReorderableRow { width: parent.width; isFirst: index === 0; isLast: index === 2
                        Label { x: 16; height: 44; verticalAlignment: Text.AlignVCenter; text: modelData; color: Theme.colors.onSurface } } } }
            Row { x: 16; spacing: 24
                StoragePieChart { width: 140; height: 140
                    chartData: ({ centerSpaceRadius: 36, sectionsSpace: 2, sections: [
                        { value: 60, color: Theme.colors.primary, title: "Audio" },
                        { value: 25, color: Theme.colors.tertiary, title: "Metadata" },
                        { value: 15, color: Theme.colors.outline, title: "Other" }] }) }
                AppImage { width: 140; height: 140; borderRadius: 16; source: "image://icon/album/9e9e9e" } }
            Row { x: 16; spacing: 12
                SettingsIconBadge { iconName: "settings" }
                SettingsIconBadge { iconName: "music_note"; colour: "#f44336" }
                SettingsIconBadge { iconName: "timer"; colour: "#f44336"; iconColour: "#1565c0" }
                TooltipIcon { message: "Mini Window"
                    AppIconButton { iconName: "picture_in_picture_alt"; Accessible.name: "Mini Window" } } }
            PopupChoiceRow { x: 16; width: parent.width - 32; name: "Transcode Format"; value: 3
                items: [ { value: 1, label: "MP3" }, { value: 3, label: "OPUS" }, { value: 2, label: "AAC" } ]
                Label { text: "Transcode Format"; color: Theme.colors.onSurface } } } })", false, false},
    {"tv_page_frame", R"(Rectangle {
        color: "#263238"
        TvPageFrame { anchors.fill: parent; title: "Albums"
            actions: [ FocusButton { iconName: "search"; ToolTip.text: "Search" } ]
            Label { anchors.centerIn: parent; text: "Page body"; color: "white" } } })", false, false},
    {"settings_page_scaffold", R"(SettingsPageLayout {
        title: "Storage"
        desktopActions: [ ToolButton { icon.source: "image://icon/refresh/9e9e9e"; Accessible.name: "Refresh" } ]
        SettingsSection { title: "Space used"
            Item { width: parent.width; height: 160
                StoragePieChart { x: 16; y: 10; width: 140; height: 140; touchedIndex: 1
                    chartData: ({ centerSpaceRadius: 36, sectionsSpace: 2, sections: [
                        { value: 60, color: Theme.colors.primary, title: "Audio" },
                        { value: 25, color: Theme.colors.tertiary, title: "Metadata" },
                        { value: 15, color: Theme.colors.outline, title: "Other" }] }) } } }
        SettingsSection { title: "Cache"
            SettingsTile { title: "Song cache"; description: "1.2 GB"; iconName: "music_note" }
            SettingsTile { title: "Cover cache"; description: "85 MB"; iconName: "album" }
            SettingsTile { title: "Clear"; enabled: false } } })", false, false},
};

// A language and a theme the screens are drawn in; tag names it ("en-light").
struct Look {
    // Becomes the last part of the image file names and is what PrintTo() shows for a test
    // parameter.
    const char* tag;
    AppLanguage language;
    // Chooses between ThemeType::darkTheme and ThemeType::lightTheme. The system's own preference
    // plays no part while a look is shown.
    bool dark;
};

// The order matters: the four INSTANTIATE_TEST_SUITE_P lines below pick their look by index, so
// moving an entry here would draw, say, the dark images under the suite named EnLight.
const Look kLooks[] = {{"en-light", AppLanguage::en, false},
                       {"en-dark", AppLanguage::en, true},
                       {"zh-Hans-light", AppLanguage::zhCn, false},
                       {"zh-Hans-dark", AppLanguage::zhCn, true}};

// GoogleTest finds this overload by argument-dependent lookup, which is why it stands in the same
// namespace as Look. Without it a failing parameterised test would print the raw bytes of the
// struct instead of "en-dark".
void PrintTo(const Look& look, std::ostream* out) { *out << look.tag; }

// Shows the screens in `look` while it lives, then in the defaults again.
class InLook {
public:
    // Puts both global parts of a look in place, the language and then the theme. Create the
    // QmlScreen after this object, so that it is also destroyed before the look is taken back.
    explicit InLook(const Look& look)
    {
        // The source copies the language into the closure, so it does not refer to the Look after
        // the constructor returns. It is installed before refresh(), which otherwise would still
        // ask the previous source.
        Localization::instance().setLanguageSource([language = look.language] { return language; });
        Localization::instance().refresh();
        // A default-constructed ThemeState is applied with the light or dark type fixed, so that
        // the colours depend on the look alone and not on what an earlier test chose.
        Theme::instance().apply(ThemeState{}, look.dark ? ThemeType::darkTheme : ThemeType::lightTheme, std::nullopt);
    }
    // Goes back to the system language and the default theme, not to whatever was set before the
    // constructor ran. Looks therefore must not be nested: the inner one would end the outer one
    // early.
    ~InLook()
    {
        Localization::instance().setLanguageSource([] { return AppLanguage::system; });
        Localization::instance().refresh();
        Theme::instance().apply(ThemeState{}, ThemeType::defaultTheme, std::nullopt);
    }
    // A copy would reset the language and theme when it was destroyed, while the first object
    // still counted on them.
    InLook(const InLook&) = delete;
    InLook& operator=(const InLook&) = delete;
};

// Runs `draw(tag)` in English and Simplified Chinese, light and dark.
void forEachLook(const std::function<void(const QString&)>& draw)
{
    // A fatal assertion inside `draw` returns from `draw` alone. The test is marked as failed, but
    // the loop goes on and the other looks are still drawn.
    for (const Look& look : kLooks) {
        // The object needs a name to live until the end of the loop body. An unnamed temporary
        // would be destroyed at the semicolon, and `draw` would then run in the default language
        // and theme.
        InLook shown(look);
        draw(QString::fromLatin1(look.tag));
    }
}

QString screenshotFolder()
{
    // An unset variable and an empty one both read as an empty string here, and callers take that
    // as the signal to skip.
    const QString folder = qEnvironmentVariable("VANTELO_SCREENSHOTS_DIR");
    // mkpath() creates the parent folders too and is content with a folder that exists, so each
    // test can call this without caring which one ran first.
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// "<folder>/<name>-<width>x<height>-<look>.png"
QString sizedShotFile(const QString& folder, const char* name, QSize size, const QString& look)
{
    // The first arg() call fills %1 and %2 together, and each later call fills the lowest marker
    // left, so the calls have to stay in the order width, height, look. With the name "home",
    // QSize(480, 800) and "zh-Hans-dark" the file is "home-480x800-zh-Hans-dark.png".
    return QStringLiteral("%1/%2-%3x%4-%5.png")
        .arg(folder, QString::fromLatin1(name))
        .arg(size.width())
        .arg(size.height())
        .arg(look);
}

// QML that shows `content` in the shell's colours, as the router shows a page
// (with the page's route arguments as `pageRoute`).
QByteArray inShellColours(const QByteArray& content)
{
    // The content is spliced straight into the body of the outer Item. It can therefore begin with
    // property declarations, as the menu bar and playlist order tests do, and its objects reach
    // those properties through `parent`. Its own braces must balance, since one closing brace is
    // added after it. The pageRoute default is an empty object, which callers replace by passing a
    // "pageRoute" property to loadData().
    return "import QtQuick\nimport QtQuick.Controls.Material\nimport Vantelo\n"
           "Item { property var pageRoute: ({})\n"
           "  Material.theme: Theme.dark ? Material.Dark : Material.Light\n"
           "  Material.accent: Theme.colors.primary; Material.primary: Theme.colors.primary\n"
           "  Material.background: Theme.colors.surface; Material.foreground: Theme.colors.onSurface\n  " +
           content + " }";
}

// Animations run on time the shot moves by hand while it settles: its fades
// and slides play to their end whatever the machine's load.
class SteppedAnimations : public QAnimationDriver {
public:
    // Installing makes this the driver of Qt's animations for as long as the object lives. The
    // destructor takes it out again, so animations run on the normal clock outside a settling
    // step.
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    // This is the time the animations are told. It moves in play() and nowhere else, so a slow
    // machine cannot make a fade skip frames or stay half finished.
    qint64 elapsed() const override { return m_elapsed; }
    // Plays `ms` of animation a frame at a time, the loop running between frames.
    void play(int ms)
    {
        // Steps of 16 ms until at least `ms` is covered. For 1000 the loop runs for t = 0, 16 and
        // so on up to 992, which is 63 steps or 1008 ms, so the result is rounded up and never
        // falls short.
        for (int t = 0; t < ms; t += 16) {
            // The time has to grow before advance(), because advance() makes the animations read
            // elapsed(). The other order would repeat the previous frame first.
            m_elapsed += 16;
            advance();
            // Work that an animation posts to the event loop, such as reacting to its end, is
            // handled here before the next frame is played.
            test::drainEvents();
        }
    }

private:
    // Starts from zero in each driver object. Since settle() makes a new driver for each call, no
    // time carries over from one shot to the next.
    qint64 m_elapsed = 0;
};

// Whether an image of the window is still loading (providers answer asynchronously).
bool imagesLoading(test::QmlScreen& screen)
{
    // The numeric value of the QML enumeration, because the status is read below through the
    // property system as a plain int.
    constexpr int kLoading = 2; // Image.Loading
    // Collects the descendants of the content item through the QObject tree, whatever their type,
    // and the test below then picks out the images.
    const QList<QObject*> all = screen.window().contentItem()->findChildren<QObject*>();
    return std::any_of(all.begin(), all.end(), [](const QObject* object) {
        // Matching by class name avoids Qt's private headers and covers the image types derived
        // from that base. An image whose source failed has another status than loading, so a
        // broken picture does not hold up the shot.
        return object->inherits("QQuickImageBase") && object->property("status").toInt() == kLoading;
    });
}

// Brings a screen to rest before it is grabbed, in three stages: the router finishes changing
// pages, then images finish loading, then animations are played to their end. Tests call it again
// after each action that opens, closes or moves something. It reports nothing: the results of both
// waits are dropped, so a wait that ends without success leads to a shot of the state reached.
void settle(test::QmlScreen& screen)
{
    // Screens made from a bare widget have no item of this name. The pointer is then null, and the
    // first wait ends at once.
    QQuickItem* view = screen.item(QStringLiteral("routerView"));
    test::waitUntil([&] { return !view || !view->property("busy").toBool(); });
    // Comes after the wait for the router, because the page that arrives brings new images with
    // it. Checked earlier, the condition could hold for the old page and say nothing about the new
    // one.
    test::waitUntil([&] { return !imagesLoading(screen); });
    // Panels fade in for 200 ms, pages slide for 300 ms.
    SteppedAnimations().play(1000);
}

// Each location of `shots` shown in turn and saved as "<name>-<look>.png".
void shootLocations(test::QmlScreen& screen, const QString& folder, const QString& look,
                    const std::vector<std::pair<const char*, QString>>& shots)
{
    // A location that the router refuses ends this helper but not its caller, which goes on with
    // its own next step.
    for (const auto& [name, location] : shots) {
        ASSERT_TRUE(screen.router().go(location)) << location.toStdString();
        settle(screen);
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(name), look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    }
}

// The row `row` of the page shown pressed, the panel it opens saved as
// "<name>-<look>.png", then closed.
void shootRowPanel(test::QmlScreen& screen, const QString& folder, const QString& look, const char* row,
                   const char* name)
{
    // The row is looked up in the page now shown, so the caller has to go to that page and settle
    // first.
    QQuickItem* item = screen.item(QString::fromLatin1(row));
    ASSERT_NE(item, nullptr) << row;
    // The signal is raised by name instead of sending a mouse press, so the row need not be
    // scrolled into view and no coordinates are involved.
    QMetaObject::invokeMethod(item, "clicked");
    settle(screen);
    const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(name), look);
    EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    // The panel is closed so that the next shot on this shared screen does not show it, and the
    // settling after it lets the closing animation end before the caller goes on.
    screen.pageShell().panels()->closeTopRoute();
    settle(screen);
}

} // namespace

namespace {

// The longest shots, one suite per look: the test command runs each suite in
// a process of its own, so the looks are drawn side by side.
class LookScreenshots : public ::testing::TestWithParam<Look> {};

} // namespace

// Not checks: scripts/screenshots.sh runs them to draw every route, dialog
// and shared widget in English and Simplified Chinese, light and dark, into
// VANTELO_SCREENSHOTS_DIR.
TEST_P(LookScreenshots, EveryRoute)
{
    // GTEST_SKIP returns from the test body, so a normal test run without the variable draws
    // nothing and reports the case as skipped, not failed.
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // Declared before the screens in the loop, so it outlives them all and the look stays in force
    // until the last image is saved.
    const InLook shown(GetParam());
    const QString look = QString::fromLatin1(GetParam().tag);
    for (const RouteDefinition& route : appRouteTable()) {
        // Drawn with their fixtures below.
        if (route.page.startsWith(QLatin1String("ui/transfer/")))
            continue;
        // A new screen for each route keeps history, open panels and scroll positions of one route
        // out of the image of the next. It is made after the `continue`, so skipped routes cost
        // nothing.
        test::QmlScreen screen(QSize(1000, 640));
        // Pages as a profile with a library sees them: the login flow stays closed.
        screen.pageShell().loginOverlay()->close();
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        const QString location = fixtureLocation(route);
        ASSERT_TRUE(screen.router().go(location)) << location.toStdString();
        settle(screen);
        // Named after the location and not after the route, so "/settings/theme" is saved as
        // "settings_theme-en-light.png".
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, fileNameOf(location), look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    }
}

// Draws the entries of kDialogs over the window frame, at a wide and a narrow size. The panel
// fixtures go through the same showAppDialog() call as the application's dialogs in the other
// tests here. The rest are created directly and stretched over the frame, because they are pages
// or groups of widgets and not dialogs.
TEST_P(LookScreenshots, EveryDialog)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    const InLook shown(GetParam());
    const QString look = QString::fromLatin1(GetParam().tag);
    for (const DialogFixture& fixture : kDialogs) {
        for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
            test::QmlScreen screen(size);
            ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
            // The imports stand on lines of their own in front of the fixture, as QML accepts them
            // just at the top of a document.
            const QByteArray qml = "import QtQuick\nimport QtQuick.Controls\nimport Vantelo\n" + QByteArray(fixture.qml);
            // Parented to the engine, the component outlives this block and is deleted with the
            // engine. The panel layer can thus still use it after this call has returned.
            auto* component = new QQmlComponent(&screen.engine(), &screen.engine());
            // The address serves as the base for relative URLs in the text and appears in error
            // messages. The QML comes from the byte array, not from that location.
            component->setData(qml, QUrl(QStringLiteral("qrc:/Vantelo/test/Fixture.qml")));
            // Text given with setData() is compiled at once, so a mistake in a fixture is reported
            // here with its message instead of showing up as an empty dialog in the image.
            ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
            if (fixture.inPanel) {
                screen.pageShell().panels()->showAppDialog(component, fixture.centered, fixture.centered);
            } else {
                auto* item = qobject_cast<QQuickItem*>(component->create());
                ASSERT_NE(item, nullptr);
                // An item made by create() has no visual parent and would not be drawn. The next
                // lines give it the root's size, once and not as a binding, which is enough as the
                // window is not resized afterwards.
                item->setParentItem(screen.root());
                item->setSize(screen.root()->size());
                // Raises the fixture over the shell, which stays loaded underneath, so the shell
                // does not show through an opaque fixture.
                item->setZ(10);
            }
            settle(screen);
            const QString file = sizedShotFile(folder, fixture.name, size, look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    }
}

// Each look gets an instantiation of its own instead of one with four values. The prefix becomes
// part of the suite name, as in EnLight/LookScreenshots, so a runner can start the looks
// separately by filter. The index has to match the prefix.
INSTANTIATE_TEST_SUITE_P(EnLight, LookScreenshots, ::testing::Values(kLooks[0]));
INSTANTIATE_TEST_SUITE_P(EnDark, LookScreenshots, ::testing::Values(kLooks[1]));
INSTANTIATE_TEST_SUITE_P(ZhHansLight, LookScreenshots, ::testing::Values(kLooks[2]));
INSTANTIATE_TEST_SUITE_P(ZhHansDark, LookScreenshots, ::testing::Values(kLooks[3]));

namespace {

// Adds nothing to the fixture but a suite name. The queue, its rows, the page loader and the
// dialog model used below come from the base class.
class DownloadScreenshots : public test::DownloadScreenFixture {};

} // namespace

// The download page with a song in transfer, and the download settings
// dialog in the shell's panel layer.
TEST_F(DownloadScreenshots, PageAndDialog)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // The songs are queued once for all looks. A call inside the loop would add three more in each
    // look, and the wait for exactly three rows would fail from the second look on.
    queueThreeSongs();
    // A copy of the first row's task, taken before any page is loaded, so that each look reports
    // progress for the same song.
    const DownloadTask inTransfer = rows().at(0);
    forEachLook([&](const QString& look) {
        {
            // This screen has a block of its own, so it is destroyed before the dialog's screens
            // are made.
            test::QmlScreen screen(QSize(1000, 640));
            ASSERT_TRUE(loadPage(screen)) << screen.errors().toStdString();
            // The rows have to exist before progress is published, so that there is a row to show
            // it.
            ASSERT_TRUE(test::waitUntil([&] { return screen.items(QStringLiteral("downloadTaskRow")).size() == 3; }));
            // 1024 of 4096 puts the song a quarter of the way, so the bar is neither empty nor
            // full in the image.
            publishProgress(inTransfer, 1024, 4096);
            settle(screen);
            EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/downloads_with_tasks-%2.png").arg(folder, look)));
        }
        for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
            // Declared before the screen, so it is destroyed after it. The QML reads the model
            // through a context property, which does not keep the object alive.
            const auto settings = dialogModel();
            test::QmlScreen screen(size);
            // Has to be set before the dialog is created, since the name `downloadSettings` in its
            // text is resolved through the engine's root context.
            screen.engine().rootContext()->setContextProperty(QStringLiteral("downloadSettings"), settings.get());
            ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
            auto* component = new QQmlComponent(&screen.engine(), &screen.engine());
            component->setData("import Vantelo\nDownloadSettingsDialog { settings: downloadSettings }",
                               QUrl(QStringLiteral("qrc:/Vantelo/test/Fixture.qml")));
            ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
            screen.pageShell().panels()->showAppDialog(component, true, true);
            settle(screen);
            EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/download_settings_dialog-%2x%3-%4.png")
                                               .arg(folder)
                                               .arg(size.width())
                                               .arg(size.height())
                                               .arg(look)));
        }
    });
}

namespace {

// Adds just a suite name; the registry, addresses, services and poll() used below belong to the
// base fixture.
class TransferScreenshots : public test::TransferScreens {};

} // namespace

// The device transfer pages over a profile with two servers, wide and narrow.
TEST_F(TransferScreenshots, EveryPage)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // Two records with different server kinds, one with a nickname given and one without, so the
    // sending page lists both sorts of row. The first is the "Home" row that a shot below clicks.
    addServerToClientDevice(*registry.clientDevice(), test::transferRecord("1", MusicServerType::navidrome, QStringLiteral("Home")));
    addServerToClientDevice(*registry.clientDevice(), test::transferRecord("2", MusicServerType::jellyfin));
    addresses = {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")};
    // The text a receiving device would be handed: one JSON object with a customApi part, a
    // network part and a servers array. The server entry is produced by serverConfigToJson(), so
    // it keeps the format the application writes, while the two other parts are written by hand.
    // The closing "]}" ends the array and the object opened in the first piece.
    const QString received = QStringLiteral(
        R"({"customApi":{"lyricUrl":"https://lyrics.example.org/api"},"network":{"enableProxy":true,"proxyAddress":"10.0.0.9:3128"},"servers":[)") +
        QString::fromStdString(serverConfigToJson(*test::transferRecord("7", MusicServerType::plex, QStringLiteral("Living Room"))).dump()) +
        QStringLiteral("]}");
    // A route as the router hands it to a page: query parameters and an extra value. The
    // parameters are strings, as in a URL, which is why isSender is "true" and not a boolean.
    const QVariantMap sending{{"queryParameters", QVariantMap{{"targetUrl", "http://127.0.0.1:9"}, {"targetName", "BraveOtter"}, {"isSender", "true"}}},
                              {"extra", QStringLiteral("http://127.0.0.1:9/#AAAA")}};
    // Without query parameters the page is not told that it is the sender, and its extra value is
    // the received JSON text instead of an address.
    const QVariantMap receiving{{"queryParameters", QVariantMap{}}, {"extra", received}};
    struct Shot {
        const char* name;
        // Name of the QML type. The frame puts it in front of a property block, so it must be
        // usable as the root of an object declaration.
        const char* page;
        // Reaches the page through pageRoute. An empty map stands for a page opened without
        // arguments.
        QVariantMap route;
        // Runs on the loaded page before it settles. It may be empty, and the loop checks that
        // before the call, because calling an empty std::function throws.
        std::function<void(test::QmlScreen&)> prepare;
    };
    // Some pages appear twice, once as they open and once after a step: a poll from another device
    // brings up the consent question, a click selects a server row, and typed text stands in for a
    // scanned code.
    const std::vector<Shot> shots{
        {"receive_data", "ReceiveDataPage", {}, {}},
        {"receive_data_consent", "ReceiveDataPage", {}, [this](test::QmlScreen&) { poll(issueCode(), kSyncDataVersion, QStringLiteral("QuietFox")); }},
        {"data_transfer_send", "DataTransferPage", sending,
         [](test::QmlScreen& page) { page.click(page.item(QStringLiteral("serverRow"), QStringLiteral("Home"))); }},
        {"data_transfer_receive", "DataTransferPage", receiving, {}},
        {"qr_scan", "QrScanPage", {}, {}},
        {"qr_scan_result", "QrScanPage", {},
         [](test::QmlScreen& page) {
             // The click gives the field the keyboard focus, so the text typed next lands in it.
             page.click(page.item(QStringLiteral("scanTextField")));
             page.type(QStringLiteral("http://192.168.1.20:40123/#ABCD EFGH"));
         }},
    };
    forEachLook([&](const QString& look) {
        for (const Shot& shot : shots) {
            for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
                test::QmlScreen page(size);
                // The services are handed over before loadData() creates the page, so they are
                // there when the page first asks for them.
                page.services().setTransferServices(&services);
                // In the shell's colours, as the router shows it.
                const QByteArray frame =
                    inShellColours(QByteArray(shot.page) + " { anchors.fill: parent; route: parent.pageRoute }");
                // The map's pageRoute replaces the empty default declared by inShellColours(), and
                // the page reads it as parent.pageRoute while it is created.
                ASSERT_TRUE(page.loadData(frame, {{"pageRoute", shot.route}})) << page.errors().toStdString();
                if (shot.prepare)
                    shot.prepare(page);
                settle(page);
                const QString file = sizedShotFile(folder, shot.name, size, look);
                EXPECT_TRUE(page.grab().save(file)) << file.toStdString();
            }
        }
    });
}

namespace {

// A local player backend whose single output choice is the device it stands for, so the picker
// lists this computer beside the renderers below.
class ThisComputer : public test::ScriptedPlayerBackend {
public:
    ThisComputer() : ScriptedPlayerBackend(PlayerType::local) {}
    QList<OutputDevice> outputChoices() const override { return {currentDeviceSourceName()}; }
};

// Renderers as a search would have found them, the second one playing.
class FoundRenderers : public test::ScriptedPlayerBackend {
public:
    FoundRenderers() : ScriptedPlayerBackend(PlayerType::dlna) {}
    QList<OutputDevice> outputChoices() const override
    {
        // The first renderer is idle and the second connected, which shows both states in one
        // list. The second name mixes Chinese and Latin text and is too long for a row, so the
        // image also shows how the picker cuts it.
        return {OutputDevice{PlayerType::dlna, ConnectingState::disconnected, QStringLiteral("uuid:1"),
                             QStringLiteral("Living Room")},
                OutputDevice{PlayerType::dlna, ConnectingState::connected, QStringLiteral("uuid:2"),
                             QStringLiteral("客厅音响 Kitchen speaker with a very long name that runs out of room")}};
    }
};

} // namespace

// Builds a player controller with a local and a network backend, then opens the output picker over
// the shell. The controller and picker are shared by all looks and sizes, while the model and the
// screen are new for each image.
TEST(Screenshots, OutputPicker)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // Declared first, so the folder is removed after the settings store that uses a file in it has
    // gone.
    QTemporaryDir settingsFolder;
    SettingsStore settingsStore(settingsFolder.filePath(QStringLiteral("settings.json")));
    SettingsSections settings(settingsStore);
    // The settings are filled before the controller is built on them and before initPlayers()
    // runs.
    test::usePlaybackTestSettings(settings);
    PlayerEventStream playerEvents;
    LibraryDatabase database;
    SharedUiState sharedUiState;
    AppEventBus bus;
    ConnectivityState connectivity(bus);
    PlayerController controller(playerEvents, database, bus, connectivity, sharedUiState, settings);
    ThisComputer local;
    FoundRenderers renderers;
    // Both backends are registered before initPlayers(), so the controller knows them when it
    // starts up.
    controller.registerBackend(&local);
    controller.registerBackend(&renderers);
    // initPlayers() is a coroutine. awaitTask() runs it to its end, so the picker is created on a
    // controller that is ready.
    test::awaitTask(controller.initPlayers());
    OutputPickerController picker(controller);
    forEachLook([&](const QString& look) {
        for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
            // Stands before the screen, so that the QML that refers to it is destroyed first.
            OutputPickerModel model;
            model.setPicker(&picker);
            // The screen is given the same event bus as the controller, so both sides see the same
            // events.
            test::QmlScreen screen(bus, size);
            screen.pageShell().loginOverlay()->close();
            // The button is laid over the shell with z: 1; without it the click below could land
            // on the shell content instead. The model arrives through a required property, so
            // loading fails if the name in the map and the name in the QML differ.
            ASSERT_TRUE(screen.loadData(R"(
                import QtQuick
                import Vantelo
                Item {
                    required property OutputPickerModel model
                    ShellContent { anchors.fill: parent; router: AppServices.router }
                    OutputPickerButton { objectName: "pickerButton"; picker: model; x: 8; y: 8; z: 1 }
                })", {{"model", QVariant::fromValue(&model)}})) << screen.errors().toStdString();
            screen.click(screen.item(QStringLiteral("pickerButton")));
            settle(screen);
            const QString file = QStringLiteral("%1/output_picker-%2x%3-%4.png")
                                     .arg(folder)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

namespace {

// Draws a widget fixture in every look into "<name>-<look>.png"; `prepare`
// runs on the loaded screen before it is drawn.
void drawWidgetFixture(const QString& name, const QByteArray& qml,
                       const std::function<void(test::QmlScreen&)>& prepare = {})
{
    // The skip returns from this helper and not from the test that called it. That is enough here
    // because its callers do nothing after the call.
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    forEachLook([&](const QString& look) {
        // One size for all widget fixtures. A fixture higher than 420 pixels is cut off at the
        // bottom, so rows added to one have to fit.
        test::QmlScreen screen(QSize(640, 420));
        ASSERT_TRUE(screen.loadData(qml)) << screen.errors().toStdString();
        // The argument defaults to an empty function, which must not be called.
        if (prepare)
            prepare(screen);
        settle(screen);
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, name, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    });
}

} // namespace

// Puts cover tiles and cover cards side by side with their special cases: a title that is cut, a
// round cover, a card without a title and one with the focus.
TEST(Screenshots, CoverWidgets)
{
    drawWidgetFixture(QStringLiteral("cover_widgets"), R"(
            import QtQuick
            import QtQuick.Controls
            import Vantelo
            Pane {
                // The page colour the tiles sit on in the app, light or dark.
                background: Rectangle { color: Theme.colors.surface }
                Column {
                    spacing: 16
                    Row {
                        spacing: 12
                        CoverTile { title: "Blue"; subtitle: "Joni Mitchell"; tileSongCount: 2 }
                        CoverTile { title: "A very long album title that is cut"; subtitle: "Artist"; tileSongCount: 12 }
                        CoverTile { title: "Round"; radius: 60; centeredText: true }
                    }
                    Rectangle {
                        width: 600; height: 190; color: Theme.coverCardBackground
                        Row {
                            spacing: 8
                            CoverCard { title: "Focused"; subtitle: "12 songs"; showPlayIcon: true; focus: true }
                            CoverCard { subtitle: "No title" }
                            CoverCard { title: "Artist"; radius: 100 }
                        }
                    }
                }
            })", [](test::QmlScreen& screen) {
        // Setting `focus: true` in QML makes an item the one to get the focus in its scope, but
        // not the active one. The focus is therefore forced onto the item around the card frame,
        // so the focused look appears in the image.
        screen.item(QStringLiteral("cardFrame"))->parentItem()->forceActiveFocus();
    });
}

// One row for each state a song tile can show: marks for starred, downloaded and played, the song
// playing now, a song of unknown length, one missing on the server, and an album row with a disc
// number in multi-select. A folder tile closes the list for comparison.
TEST(Screenshots, SongRows)
{
    drawWidgetFixture(QStringLiteral("song_rows"), R"(
            import QtQuick
            import QtQuick.Controls
            import Vantelo
            Pane {
                padding: 0
                background: Rectangle { color: Theme.colors.surface }
                Column {
                    width: parent.width
                    SongTile { width: parent.width; indexText: "1"; title: "Blue"; subtitle: "Joni Mitchell - Blue"; chipText: "flac 1411K"; starred: true; downloaded: true; played: true }
                    SongTile { width: parent.width; indexText: "2"; title: "Playing now"; subtitle: "Artist - Album"; chipText: "mp3 320K"; isCurrent: true; isPlaying: true }
                    SongTile { width: parent.width; indexText: "3"; title: "No length known"; subtitle: "Artist"; chipText: "Unknown Duration"; known: false; isCurrent: true }
                    SongTile { width: parent.width; indexText: "4"; title: "Gone from the server"; subtitle: "Artist - Album"; chipText: "mp3 128K"; missing: true }
                    SongTile { width: parent.width; indexText: "7"; discText: "2"; title: "Selected in an album"; subtitle: "Artist - Album"; chipText: "flac 900K"; selectionMode: true; selected: true }
                    FolderTile { width: parent.width; folderName: "Jazz" }
                }
            })");
}

// Rows whose texts outrun them, an album's disc badge and marks without the chip's usual neighbours.
TEST(Screenshots, SongRowsCutShort)
{
    drawWidgetFixture(QStringLiteral("song_rows_cut_short"), R"(
            import QtQuick
            import QtQuick.Controls
            import Vantelo
            Pane {
                padding: 0
                background: Rectangle { color: Theme.colors.surface }
                Column {
                    width: parent.width
                    SongTile { width: parent.width; indexText: "12"; discText: "2"; title: "A title far too long for its row, cut short where the row ends so that nothing runs over"; subtitle: "An artist/Another artist/A third artist - An album whose name runs on past the row's end as well"; chipText: "flac 900K"; downloaded: true }
                    SongTile { width: parent.width; indexText: "108"; title: "Starred, not downloaded"; subtitle: "Artist - Album"; chipText: "ogg 96K"; starred: true }
                    SongTile { width: parent.width; indexText: "9"; title: "No chip"; subtitle: "Artist - Album"; downloaded: true; missing: true; starred: true }
                    SongTile { width: parent.width; indexText: "3"; discText: "10"; title: "Current, unknown length"; subtitle: "Artist"; chipText: "Unknown Duration"; known: false; isCurrent: true; played: true }
                }
            })");
}

// The home page with every section filled, wide and narrow.
TEST(Screenshots, HomePage)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    QTemporaryDir settingsFolder;
    SettingsStore settingsStore(settingsFolder.filePath(QStringLiteral("settings.json")));
    SettingsSections settings(settingsStore);
    test::usePlaybackTestSettings(settings);
    // The registry stays without a server, because the sections are filled by an event below and
    // not by loading from one.
    ServerRegistry servers;
    LibraryDatabase database;
    AppEventBus homeBus;
    HomeDataBloc home(servers, database, settings, homeBus);
    UpdateHomeDataEvent update;
    QList<SongEntity> songs;
    QList<AlbumEntity> albums;
    // Twelve songs and albums, enough to run past the window's width. The second song and the
    // third album get other titles, so long and Chinese texts appear among the plain ones.
    for (int n = 1; n <= 12; ++n) {
        Song song;
        song.serverType = QStringLiteral("navidrome");
        song.id = QStringLiteral("s%1").arg(n);
        song.title = n == 2 ? QStringLiteral("晴天 (Live at a very long venue name)") : QStringLiteral("Song %1").arg(n);
        song.album = QStringLiteral("Album %1").arg(n);
        song.artists = {QStringLiteral("Jay"), QStringLiteral("Friends")};
        songs.append(buildSongModel(song));
        Album album;
        album.serverType = QStringLiteral("navidrome");
        album.id = QStringLiteral("al%1").arg(n);
        album.title = n == 3 ? QStringLiteral("叶惠美") : QStringLiteral("Album %1").arg(n);
        album.artists = {QStringLiteral("Jay")};
        // Gives the counts 1, 2, 3, 0 in turn, so the tiles show none, one and several songs.
        album.songCount = n % 4;
        albums.append(buildAlbumEntity(album));
    }
    update.recommendSongs = songs;
    update.recentAddedAlbums = albums;
    update.recentPlayedSongs = songs;
    update.oftenPlayedSongs = songs;
    update.randomAlbums = albums;
    // The event passes through the holder's own queue. Draining the event loop lets it be handled
    // before the first page reads the state, and the filled holder then serves all looks and
    // sizes.
    home.add(update);
    test::drainEvents();
    forEachLook([&](const QString& look) {
        for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
            test::QmlScreen screen(size);
            // In the shell's colours, as the router shows it.
            ASSERT_TRUE(screen.loadData("import QtQuick\nimport QtQuick.Controls.Material\nimport Vantelo\n"
                                        "Item { required property var home\n"
                                        "  Material.theme: Theme.dark ? Material.Dark : Material.Light\n"
                                        "  Material.accent: Theme.colors.primary; Material.primary: Theme.colors.primary\n"
                                        "  Material.background: Theme.colors.surface\n"
                                        "  Material.foreground: Theme.colors.onSurface\n"
                                        "  HomePage { anchors.fill: parent; homeData: parent.home } }",
                                        {{QStringLiteral("home"), QVariant::fromValue<QObject*>(&home)}}))
                << screen.errors().toStdString();
            settle(screen);
            EXPECT_TRUE(screen.grab().save(sizedShotFile(folder, "home", size, look)));
        }
    });
}

// The playlist export's format question in the panel, then its save dialog.
TEST(Screenshots, PlaylistFileDialogs)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    forEachLook([&](const QString& look) {
        for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
            test::QmlScreen screen(size);
            ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
            // Belongs to this screen's shell, so both the reference and the export started with it
            // have to end before the screen does.
            QmlPlaylistDialogs& dialogs = *screen.pageShell().playlistDialogs();
            // The export is a coroutine that stops at each question until it is answered, so it is
            // started here and left running while the test clicks. The dialogs are passed as a
            // parameter and not captured: captures live in the lambda object, a temporary that is
            // gone once the statement ends, whereas parameters are kept in the coroutine's frame.
            test::RunningTask<int> exporting([](QmlPlaylistDialogs& asked) -> QCoro::Task<int> {
                co_await exportPlaylist(asked, QStringLiteral("Mix"), {});
                co_return 0;
            }(dialogs));
            settle(screen);
            EXPECT_TRUE(screen.grab().save(sizedShotFile(folder, "playlist_export_format_dialog", size, look)));
            // Confirms the preselected format. The export resumes and asks its next question,
            // where to save, which is the second image.
            screen.click(screen.item(QStringLiteral("confirmButton")));
            settle(screen);
            EXPECT_TRUE(screen.grab().save(sizedShotFile(folder, "playlist_save_dialog", size, look)));
            // Closes the save dialog without a file, which lets the waiting export resume and
            // return.
            dialogs.dismiss();
            test::drainEvents();
            // The export refers to dialogs owned by this screen, so it must have finished before
            // the screen is destroyed at the end of the loop body.
            EXPECT_TRUE(exporting.done());
        }
    });
}

// The background-task status line over the shell, and the task list it opens.
TEST(Screenshots, BackgroundTasks)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // Three tasks that differ in kind, in their flags and in the optional texts at the end, so the
    // list shows a row with a message of its own beside rows without one.
    const QList<BackgroundTask> tasks{
        BackgroundTask{BackgroundTaskType::loadingArtist, true, true, 0, QStringLiteral("Syncing artist data (40)"), std::nullopt},
        BackgroundTask{BackgroundTaskType::loadingData, false, true, 0, std::nullopt, std::nullopt},
        BackgroundTask{BackgroundTaskType::downloadAudio, true, false, 12, std::nullopt, QStringLiteral("/downloads")},
    };
    forEachLook([&](const QString& look) {
        for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
            test::QmlScreen screen(size);
            // Set on the shell's model before any QML is created, so the status line has its tasks
            // from the start.
            screen.pageShell().backgroundTasks()->setTasks(tasks);
            // The line is placed by hand above the shell, 8 pixels from the left and bottom edges,
            // and z: 1 keeps it on top so that the click reaches it.
            ASSERT_TRUE(screen.loadData(R"(
                import QtQuick
                import Vantelo
                Item {
                    ShellContent { anchors.fill: parent; router: AppServices.router }
                    BackgroundTaskStatusLine { objectName: "line"; x: 8; y: parent.height - height - 8; width: 200; z: 1 }
                })")) << screen.errors().toStdString();
            settle(screen);
            EXPECT_TRUE(screen.grab().save(sizedShotFile(folder, "background_task_line", size, look)));
            // The page is opened through the status line itself, so the second image depends on
            // the line being clickable at both sizes.
            screen.click(screen.item(QStringLiteral("line")));
            settle(screen);
            EXPECT_TRUE(screen.grab().save(sizedShotFile(folder, "background_tasks_page", size, look)));
        }
    });
}

namespace {

// Adds a suite name to the login fixture, which supplies `login`, `services` and the `answer` hook
// used below.
class LoginScreenshots : public test::LoginScreenFixture {};

} // namespace

// Every view of the login flow, wide and narrow: the states are put into the
// login holder directly, the Plex server step through a refusing client.
TEST_F(LoginScreenshots, EveryView)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // What the fixture's fake client does when a login is tried. The return type is written out
    // because the body has no return statement: it always throws, and the compiler would deduce
    // void.
    answer = [](ServerConfig& config) -> bool {
        QList<PlexResource> resources(2);
        resources[0].name = QStringLiteral("Living Room");
        resources[0].product = QStringLiteral("Plex Media Server");
        resources[0].productVersion = QStringLiteral("1.40.2");
        resources[1].name = QStringLiteral("书房 NAS");
        resources[1].product = QStringLiteral("Plex Media Server");
        // The server list is stored in the record before the refusal is thrown. The exception
        // carries just the reason, so the step that lets the user choose a server takes the names
        // from the record. The second server has no version, to show a row without one.
        config.plexResources = resources;
        throw test::loginRefusal(MSExceptionType::pleaseSelectPlexServer);
    };
    using Step = CurrentLoginState;
    // Makes a prepare function that puts the login flow straight into a given step, without a
    // server. For example toState(jellyfin, success) gives the function for the success image.
    const auto toState = [this](MusicServerType kind, Step step, QList<QUrl> hosts = {},
                                std::optional<QString> error = std::nullopt) {
        // The arguments are captured by copy, because the returned function runs long after this
        // call has ended; references to them would dangle.
        return [=, this](test::QmlScreen&, LoginFlowModel& flow) {
            // The service is chosen on the page's model first and then the state is sent to the
            // holder, so the page and the holder agree on the server kind.
            flow.chooseService(static_cast<int>(kind));
            login.add(ChangeLoginStateEvent{kind, step, hosts, error, {}});
        };
    };
    struct Shot {
        const char* name;
        // Starts the overlay in its adding mode, as when a further library is added to a profile
        // that has one.
        bool adding;
        std::function<void(test::QmlScreen&, LoginFlowModel&)> prepare;
    };
    // The first shot has no prepare step, since the flow opens on the choice of service. Most of
    // the others force a state, while the form errors and the server choice come from real
    // submissions.
    const std::vector<Shot> shots{
        {"login_connect", false, {}},
        {"login_form_errors", false,
         [](test::QmlScreen&, LoginFlowModel& flow) {
             // Submitting four empty fields is what makes the form mark them, so the errors in the
             // image come from the form's own checks.
             flow.chooseService(static_cast<int>(MusicServerType::subsonic));
             flow.submitLogin(QString(), QString(), QString(), QString());
         }},
        {"login_form_adding_station", true,
         [](test::QmlScreen&, LoginFlowModel& flow) { flow.chooseService(static_cast<int>(MusicServerType::audioStation)); }},
        {"login_progress", false, toState(MusicServerType::navidrome, Step::loading)},
        {"login_success", false, toState(MusicServerType::jellyfin, Step::success)},
        {"login_fail", false, toState(MusicServerType::emby, Step::fail, {}, QStringLiteral("Server error"))},
        {"login_otp", false, toState(MusicServerType::audioStation, Step::otp)},
        {"login_select_host", false,
         toState(MusicServerType::subsonic, Step::selectHost,
                 {QUrl(QStringLiteral("http://music.example.org")), QUrl(QStringLiteral("http://music.example.org:4040")),
                  QUrl(QStringLiteral("https://music.example.org"))})},
        {"login_select_plex_server", false,
         [this](test::QmlScreen&, LoginFlowModel& flow) {
             // This submission reaches the `answer` hook above, whose refusal moves the flow to
             // the list of servers.
             flow.chooseService(static_cast<int>(MusicServerType::plex));
             flow.submitLogin(QString(), QString(), QStringLiteral("ann"), QStringLiteral("pw"));
         }},
    };
    forEachLook([&](const QString& look) {
        for (const Shot& shot : shots) {
            for (const QSize size : {QSize(1000, 700), QSize(480, 800)}) {
                test::QmlScreen page(size);
                // Services and the adding mode are both set before loadData(), because the flow
                // reads them as it is created.
                page.services().setLoginServices(&services);
                if (shot.adding)
                    page.pageShell().loginOverlay()->startAdding();
                ASSERT_TRUE(page.loadData(inShellColours("LoginFlowScreen { anchors.fill: parent }")))
                    << page.errors().toStdString();
                // The flow's model is made by the QML and found in its object tree. The check ends
                // this look with a failure if the screen has none, as the prepare step takes it by
                // reference.
                auto* flow = page.root()->findChild<LoginFlowModel*>();
                ASSERT_TRUE(flow);
                // The flow's own reset arrives first.
                test::waitUntil([&] { return login.fields().state == Step::idle && !login.fields().serverType; });
                // Runs after the wait above: a state sent earlier would be overwritten when the
                // flow's reset arrived.
                if (shot.prepare)
                    shot.prepare(page, *flow);
                settle(page);
                const QString file = sizedShotFile(folder, shot.name, size, look);
                EXPECT_TRUE(page.grab().save(file)) << file.toStdString();
            }
        }
    });
}

// Draws the control bar and what opens from it: the queue, the speed dialog, the now-playing page
// and its song sheet. Behind them stand a library file, a controller with a scripted backend and a
// queue of five songs, built once. Each shot then gets its own screen on that shared player.
TEST(Screenshots, ControlBarQueueAndSpeed)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    QTemporaryDir dataFolder;
    SettingsStore settingsStore(dataFolder.filePath(QStringLiteral("settings.json")));
    SettingsSections settings(settingsStore);
    test::usePlaybackTestSettings(settings);
    LibraryDatabase database;
    // The database has to be open before the songs are saved into it, so the task is run to its
    // end here.
    test::awaitTask(database.open(dataFolder.filePath(QStringLiteral("library.db"))));
    QList<SongEntity> entities;
    // Pairs of title and artist. The empty artist in the third pair leaves that song without one,
    // so the queue shows a row with a missing artist and a title too long for it.
    const std::pair<const char*, const char*> titles[] = {
        {"晴天", "周杰伦"}, {"Blue in Green", "Miles Davis"}, {"A Very Long Song Title That Does Not Fit", ""},
        {"Clair de lune", "Claude Debussy"}, {"Hey Jude", "The Beatles"}};
    for (const auto& [title, artist] : titles) {
        Song song;
        song.serverType = QStringLiteral("subsonic");
        song.serverId = QStringLiteral("S1");
        song.sectionId = QStringLiteral("default");
        // The title in lower case serves as the id, for example "hey jude". The titles have to
        // stay different from each other, or two songs would share an id.
        song.id = QString::fromUtf8(title).toLower();
        song.title = QString::fromUtf8(title);
        if (*artist)
            song.artists = {QString::fromUtf8(artist)};
        song.album = QStringLiteral("Album");
        song.duration = 225;
        SongEntity entity = buildSongModel(song);
        // The song is given a local part, as saveSongsWithLocalState() stores both. The local part
        // refers to its song by row id, so the id is copied from the entity that buildSongModel()
        // returned.
        entity.localSong = LocalSong();
        entity.localSong->rowId = entity.rowId;
        entities << entity;
    }
    test::awaitTask(SongQueries(database).saveSongsWithLocalState(entities));
    QList<QueueSong> songs;
    for (const SongEntity& entity : entities)
        songs << toQueueSong(entity);
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    AppEventBus bus;
    ConnectivityState connectivity(bus);
    PlayerController controller(playerEvents, database, bus, connectivity, sharedUiState, settings);
    test::ScriptedPlayerBackend local(PlayerType::local);
    controller.registerBackend(&local);
    test::awaitTask(controller.initPlayers());
    // Starts at index 1, the second song, so the queue panel has an entry before the current one
    // as well as after it.
    test::awaitTask(controller.playQueue(PlayQueue(songs, 1, {}, QStringLiteral("q"), PlayMode::all)));
    ServerRegistry servers;
    SleepTimer sleepTimer(controller, bus);
    NowPlayingServices services(controller, playerEvents, sleepTimer, servers, database);
    StateHolderRegistry holders;
    // The registry hands out a pointer to the local object and does not create one. `services`
    // must therefore outlive the screens, which it does, as they are made inside the loop further
    // down.
    holders.provideShared<NowPlayingServices>([&] { return &services; });
    struct Shot {
        const char* name;
        std::function<void(test::QmlScreen&)> prepare;
    };
    // Each entry is a step from the same starting point, the window with the bar showing. The
    // steps do not build on each other, because each runs on a screen of its own.
    const Shot shots[] = {
        {"control_bar", [](test::QmlScreen&) {}},
        {"control_bar_hover",
         [](test::QmlScreen& screen) {
             // The pointer is moved to the middle of the area. The item's own coordinates are
             // mapped to the scene, as the mouse event is sent to the window.
             QQuickItem* area = screen.item(QStringLiteral("barInfoArea"));
             QTest::mouseMove(&screen.window(), area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint());
         }},
        {"play_queue_panel", [](test::QmlScreen& screen) { screen.click(screen.item(QStringLiteral("queueButton"))); }},
        {"playback_speed_dialog",
         [&services](test::QmlScreen& screen) {
             // Owned by the window here, so it lives as long as the panel that shows it.
             auto* component = new QQmlComponent(&screen.engine(), &screen.window());
             component->setData("import Vantelo\nPlaybackSpeedDialog { speed: PlaybackSpeedModel { services: "
                                "AppServices.nowPlayingServices } }",
                                QUrl());
             screen.pageShell().panels()->showAppDialog(component, true, true);
         }},
        {"now_playing_page",
         [](test::QmlScreen& screen) { screen.sharedUiState().setNowPlayingPanelShown(true); }},
        {"now_playing_song_sheet",
         [](test::QmlScreen& screen) {
             // The more button belongs to the now-playing panel, so the panel has to be opened and
             // settled before the button can be clicked.
             screen.sharedUiState().setNowPlayingPanelShown(true);
             settle(screen);
             screen.click(screen.item(QStringLiteral("headerMoreButton")));
         }},
    };
    forEachLook([&](const QString& look) {
        for (const Shot& shot : shots) {
            for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
                test::QmlScreen screen(bus, size);
                // Must be set before the frame is loaded, since the bar's models fetch the
                // now-playing services through the holders while they are created.
                screen.services().setStateHolders(&holders);
                ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
                // A position report of 65, 100 and 225 seconds. The last value equals the duration
                // given to the songs, so the bar stands at a little under a third. It is sent
                // again for each screen, after loading, when the new bar is there to receive it.
                playerEvents.publish(PlayerEvent::ofPosition({std::chrono::seconds(65), std::chrono::seconds(100),
                                                               std::chrono::seconds(225)}));
                // As a profile with a library sees it: the login flow stays closed.
                screen.pageShell().loginOverlay()->close();
                // The bar has to be laid out before the step runs, as the hover and click steps
                // compute positions from the items' geometry.
                settle(screen);
                shot.prepare(screen);
                settle(screen);
                const QString file = sizedShotFile(folder, shot.name, size, look);
                EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
            }
        }
    });
}

namespace {

// Base of the fixtures that show song lists, albums, artists and genres from a stored library. On
// top of the library fixture it adds a player, ways to store songs and build route parameters, and
// giveShell(), which connects a page's services to the screen it is drawn on.
class SongListMenuScreenshots : public test::LibraryOpsFixture {
protected:
    // Derived fixtures pass the content of the fake server. The library is taken by value and
    // moved on, so a temporary is not copied.
    explicit SongListMenuScreenshots(test::FakeSubsonicLibrary library = {}) : LibraryOpsFixture(std::move(library)) {}
    // The tests that use these songs wait for exactly three rows, so adding one here means
    // changing those waits too.
    void storeThreeSongs()
    {
        store({storedSong(QStringLiteral("x1"), QStringLiteral("Blue")),
               storedSong(QStringLiteral("x2"), QStringLiteral("River")),
               storedSong(QStringLiteral("x3"), QStringLiteral("A Case of You"))});
    }
    // The "songs" route's query parameters for the list.
    static QVariantMap routeQuery(const SongListPageInfo& info)
    {
        // The page information becomes the same key and value pairs that a link to the page would
        // carry. They are copied from a string map into a variant map, the form in which QML takes
        // the route's parameters.
        QVariantMap query;
        const QMap<QString, QString> args = songListPageArgs(info);
        for (auto it = args.begin(); it != args.end(); ++it)
            query.insert(it.key(), it.value());
        return query;
    }
    // The shell's parts a list's menus and multi-select bar need, from this screen.
    void giveShell(SongsPageServices& services, test::QmlScreen& screen)
    {
        // These parts belong to one screen, while the services object is often kept for several.
        // It has to be called again for a new screen before the page is loaded, or menus and
        // dialogs would act on a shell that no longer exists.
        services.setShell({*screen.pageShell().playlistDialogs(), *screen.pageShell().songListDialogs(),
                           screen.router(), &player, {}, &sharedUiState});
    }
    // Members are initialised in the order they are declared. Settings, event stream and interface
    // state stand before the player, whose initialiser uses them.
    test::SongListSettingsScope settings;
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, settings.sections};
};

} // namespace

// The song list page's filter menu, its sheets and the "More" menu.
TEST_F(SongListMenuScreenshots, MenusAndSheets)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    using namespace std::chrono_literals;
    // Replaces the real clock, so delayed steps happen when the test advances the time and not
    // while it waits.
    test::ScopedFakeClock clock;
    // A fixed date keeps what depends on today's year, such as a list of decades, the same
    // whenever the images are drawn.
    clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC));
    SongListSource source(SongListPageInfo{QStringLiteral("song_list"), QStringLiteral("p1"), QStringLiteral("Road trip")});
    SongListPageBase page(registry, database, settings.sections, source, bus);
    SongFilterPanel filters(registry, page);
    // Stands in for real dialogs in the services of the "More" menu, so its model can be built
    // without a screen.
    test::ScriptedDialogs dialogs;
    SongListMenu more(SongListMenu::Services{registry, database, dialogs, settings.sections.dataFetch}, page);
    const struct {
        const char* name;
        // Opens a sheet through the models. An empty function means that the shot is one of the
        // two menus, which the loop opens through the QML frame instead.
        std::function<void()> open;
    } shots[] = {
        {"song_filter_menu", {}},
        {"song_filter_rating_sheet", [&] { filters.chooseEntry(2); }},
        {"song_filter_decade_sheet", [&] { filters.chooseEntry(3); }},
        {"song_list_more_menu", {}},
        {"song_list_sort_sheet", [&] { test::awaitTask(more.run(SongListMenuAction::sort)); }},
    };
    forEachLook([&](const QString& look) {
        for (const auto& shot : shots) {
            test::QmlScreen screen(bus, QSize(800, 600));
            ASSERT_TRUE(screen.loadData(test::kSongListMenusFrame,
                                        {{QStringLiteral("filterPanel"), QVariant::fromValue<QObject*>(&filters)},
                                         {QStringLiteral("listMenu"), QVariant::fromValue<QObject*>(&more)}}))
                << screen.errors().toStdString();
            if (shot.open) {
                shot.open();
                // The opening is finished on the fake clock: it does not move by itself, so a
                // delayed step would never come due without this.
                clock->advance(200ms);
            } else {
                // The name decides which menu is opened: "song_filter_menu" begins with the prefix
                // and gives true, "song_list_more_menu" gives false. A new menu shot has to follow
                // this naming.
                const bool filterMenu = QByteArray(shot.name).startsWith("song_filter");
                // `open` is a function of the QML frame. Functions written in QML take their
                // arguments as QVariant, so the boolean has to be wrapped or the call would not
                // match.
                QMetaObject::invokeMethod(screen.root(), "open", Q_ARG(QVariant, filterMenu));
            }
            settle(screen);
            // The image of this grab is dropped. It makes the window render once, and the image
            // that is saved is taken from the next rendering.
            screen.grab();
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(shot.name), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

// The personal page with a playlist and played songs.
TEST(Screenshots, PersonalPage)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    test::TestSettings settings;
    // The section is given a value before the home data holder is built on these settings.
    settings.sections.other.set(OtherSettings{});
    ServerRegistry servers;
    LibraryDatabase database;
    AppEventBus homeBus;
    HomeDataBloc home(servers, database, settings.sections, homeBus);
    Playlist playlist;
    playlist.itemId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Road trip");
    playlist.songCount = 12;
    Song song;
    song.id = QStringLiteral("s1");
    song.title = QStringLiteral("Blue");
    song.artists = {QStringLiteral("Joni Mitchell")};
    UpdateHomeDataEvent update;
    // Only the playlists and the recently played songs are set in the event, the two parts this
    // page is meant to show.
    update.playlists = QList<PlaylistEntity>{buildPlaylistEntity(playlist)};
    update.recentPlayedSongs = QList<SongEntity>{buildSongModel(song)};
    home.add(update);
    test::drainEvents();
    forEachLook([&](const QString& look) {
        test::QmlScreen screen(QSize(1000, 640));
        // The page reads its settings through the engine, so they are attached before the page is
        // loaded.
        setQmlSettings(screen.engine(), settings.screen);
        ASSERT_TRUE(screen.load(QStringLiteral("ui/songs/PersonalPage.qml"),
                                {{QStringLiteral("homeData"), QVariant::fromValue<QObject*>(&home)}}))
            << screen.errors().toStdString();
        settle(screen);
        const QString file = QStringLiteral("%1/personal_page-%2.png").arg(folder, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    });
}

// Draws the small player strip for a system status bar, once at rest and once with the pointer
// over it, when its buttons take the place of other content.
TEST(Screenshots, StatusBarStrip)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    forEachLook([&](const QString& look) {
        for (const bool hovered : {false, true}) {
            // The strip and the window have the same size, 300 by 24, so the image holds the strip
            // and nothing else. It is declared before the screen and thus outlives the QML bound
            // to it.
            StatusBarControlStrip strip(300, 24);
            strip.setDisplayedButtons({"previous", "pause", "next", "unlove"});
            test::QmlScreen screen(QSize(300, 24));
            ASSERT_TRUE(screen.loadData("import Vantelo\nStatusBarStrip {}",
                                        {{"strip", QVariant::fromValue(&strip)}}))
                << screen.errors().toStdString();
            // The lyric is set after loading, as during playback, where lines change while the
            // strip is on show.
            strip.lyricView()->updateText(QStringLiteral("夜空中最亮的星 - Night sky"));
            // Set either way: the pointer may rest over the window from an earlier shot.
            hovered ? strip.hoverEntered() : strip.hoverExited();
            settle(screen);
            const QString file =
                QStringLiteral("%1/status_bar_strip%2-%3.png").arg(folder, hovered ? "_hovered" : "", look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

// The "songs" page over a stored list, and the same list in multi-select.
TEST_F(SongListMenuScreenshots, SongsPage)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // Stored once, before any page exists; the pages of all looks read the same three songs.
    storeThreeSongs();
    // Built without playback: the callback gives null and the list player is empty, which is
    // enough for pages that are drawn and not played from.
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    SongListPageInfo info{QStringLiteral("all_music")};
    info.pageTitle = QStringLiteral("Songs");
    const QVariantMap query = routeQuery(info);
    forEachLook([&](const QString& look) {
        for (const bool multiSelect : {false, true}) {
            test::QmlScreen screen(bus, QSize(1000, 640));
            giveShell(services, screen);
            ASSERT_TRUE(screen.load(QStringLiteral("ui/songs/SongsRoutePage.qml"),
                                    {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                     {QStringLiteral("route"), QVariantMap{{QStringLiteral("queryParameters"), query}}}}))
                << screen.errors().toStdString();
            // The list model is created by the page and exposed as a property of its root. The
            // cast gives null if the property is missing or of another type, and the check after
            // it stops this look before the pointer is used.
            auto* list = qobject_cast<SongListPageBase*>(screen.root()->property("list").value<QObject*>());
            ASSERT_NE(list, nullptr);
            // Loading is asynchronous. Waiting for the exact count makes sure that row 1 exists
            // before it is selected below.
            ASSERT_TRUE(test::waitUntil([&] { return list->rowCount() == 3; }));
            if (multiSelect) {
                // The mode is switched on before a row is chosen. Row 1 is the second song, so the
                // image shows a selected row between two that are not.
                list->setMultiSelect(true);
                list->toggleSelected(1);
            }
            settle(screen);
            const QString file = QStringLiteral("%1/songs_page%2-%3.png")
                                     .arg(folder, multiSelect ? QStringLiteral("_multi_select") : QString(), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

namespace {

// The Subsonic fake's album "al1" for the album page, stored songs for the artist's list.
class AlbumPageScreenshots : public SongListMenuScreenshots {
protected:
    AlbumPageScreenshots() : SongListMenuScreenshots(oneSongLibrary()) {}
};

} // namespace

// An album page in direct mode (cover, title, artists line and stars) and
// one artist's song list.
TEST_F(AlbumPageScreenshots, AlbumPageAndArtistList)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // These three songs fill the artist's list in the second half of this test. The album page
    // does not use them; it takes the fake server's own album.
    storeThreeSongs();
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    const QVariantMap query =
        routeQuery(SongListPageInfo{QStringLiteral("album"), QStringLiteral("al1"), QStringLiteral("First")});
    forEachLook([&](const QString& look) {
        {
            // In direct mode the page asks the server instead of the stored library, which is what
            // brings up the album header with its stars. The mode is switched off again after the
            // shot, since the artist list below reads stored songs.
            setDirectMode(true);
            test::QmlScreen screen(bus, QSize(1000, 640));
            ASSERT_TRUE(screen.load(QStringLiteral("ui/songs/SongsRoutePage.qml"),
                                    {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                     {QStringLiteral("route"), QVariantMap{{QStringLiteral("queryParameters"), query}}}}))
                << screen.errors().toStdString();
            // The page's controller is reached through a property of the root and used by property
            // name alone, so the test does not depend on its class.
            QObject* controller = screen.root()->property("controller").value<QObject*>();
            ASSERT_NE(controller, nullptr);
            // The stars appear once the album's details have arrived from the server, so they mark
            // the moment when the header is complete.
            ASSERT_TRUE(test::waitUntil([&] { return controller->property("albumStarsShown").toBool(); }));
            settle(screen);
            const QString file = QStringLiteral("%1/songs_album_page-%2.png").arg(folder, look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
            setDirectMode(false);
        }
        // The services are connected to the shell in this part, because the multi-select bar needs
        // its dialogs and player.
        for (const bool multiSelect : {false, true}) {
            test::QmlScreen screen(bus, QSize(1000, 640));
            giveShell(services, screen);
            ASSERT_TRUE(screen.load(QStringLiteral("ui/songs/ArtistSongListView.qml"),
                                    {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                     {QStringLiteral("artistId"), QStringLiteral("ar-1")}}))
                << screen.errors().toStdString();
            auto* list = qobject_cast<SongListPageBase*>(screen.root()->property("list").value<QObject*>());
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(test::waitUntil([&] { return list->rowCount() == 3; }));
            if (multiSelect) {
                list->setMultiSelect(true);
                list->toggleSelected(1);
            }
            settle(screen);
            const QString file = QStringLiteral("%1/artist_song_list%2-%3.png")
                                     .arg(folder, multiSelect ? QStringLiteral("_multi_select") : QString(), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

// The application menu bar with its Play Control menu open.
TEST(Screenshots, AppMenuBar)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    forEachLook([&](const QString& look) {
        // A hot key backend that registers nothing with the system, so drawing the menu cannot
        // take over key combinations on the machine.
        NoGlobalHotkeys platformKeys;
        HotkeyBloc hotkeys(platformKeys, {}, {});
        test::QmlScreen screen(QSize(640, 420));
        // Takes the exit handler from the screen's shell, which is why the screen is created
        // first.
        AppMenuModel menu(hotkeys, nullptr, *screen.pageShell().exit());
        // The content begins with a required property, which becomes part of the outer Item. The
        // menu bar reads it by name, and loading fails if the map does not supply it.
        ASSERT_TRUE(screen.loadData(inShellColours("required property AppMenuModel menu\n"
                                                   "  Rectangle { anchors.fill: parent; color: Theme.colors.surface }\n"
                                                   "  AppMenuBar { commands: menu; width: parent.width }"),
                                    {{"menu", QVariant::fromValue(&menu)}}))
            << screen.errors().toStdString();
        // A click opens the menu as a user would. The object name is built from the menu's key and
        // not from its text, so it works in both languages.
        screen.click(screen.item(QStringLiteral("menuBarItem_playControlMenu")));
        settle(screen);
        const QString file = QStringLiteral("%1/app_menu_bar-%2.png").arg(folder, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    });
}

namespace {

// The lyrics text and search pages and the song card over one stored song
// with lyrics on the Subsonic fake.
class LyricsScreenshots : public test::LibraryOpsFixture {
protected:
    static test::FakeSubsonicLibrary library()
    {
        // One song whose lyrics have two lines with the same time stamp, the original and its
        // translation. A line pair of this form lets the pages show both together.
        test::FakeSubsonicLibrary songs;
        songs.addArtist(QStringLiteral("ar1"), QStringLiteral("周杰伦"));
        songs.addAlbum(QStringLiteral("al1"), QStringLiteral("叶惠美"), QStringLiteral("ar1"));
        songs.addSong(QStringLiteral("s1"), QStringLiteral("晴天"), QStringLiteral("al1")).lyrics =
            QStringLiteral("[00:01.00]故事的小黄花\n[00:01.00]The little yellow flower of the story\n"
                           "[00:05.00]从出生那年就飘着\n[00:09.00]童年的荡秋千");
        return songs;
    }
    LyricsScreenshots() : LibraryOpsFixture(library()) {}
};

} // namespace

TEST_F(LyricsScreenshots, LyricsPagesAndSongCard)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    QTemporaryDir dataFolder;
    test::TestSettings settings;
    // The store is pointed at a file in the temporary folder, so nothing is read from or written
    // to the user's own settings.
    settings.store.openAt(dataFolder.filePath(QStringLiteral("settings.json")));
    test::usePlaybackTestSettings(settings.sections);
    settings.sections.customApi.set(CustomApiConfig{});
    // The stored song has the id "s1" of the song on the fake server, so a page finds a saved
    // version of the lyrics here and the server's version there.
    SongEntity stored = storedSong(QStringLiteral("s1"), QStringLiteral("晴天"));
    stored.artists = {QStringLiteral("周杰伦")};
    stored.album = QStringLiteral("叶惠美");
    // In the saved text the translation stands in brackets on the same line, unlike on the server,
    // where it has a line of its own with an equal time stamp. The two sources can thus be told
    // apart in the images.
    stored.localSong->savedLyrics =
        QStringLiteral("[00:01.00]故事的小黄花【The little yellow flower】\n[00:05.00]从出生那年就飘着\n[00:09.00]童年的荡秋千");
    // A value other than zero, so the text page has an offset to show.
    stored.localSong->lyricOffset = 500;
    store({stored});
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController controller(playerEvents, database, bus, connectivity, sharedUiState, settings.sections);
    test::ScriptedPlayerBackend local(PlayerType::local);
    controller.registerBackend(&local);
    test::awaitTask(controller.initPlayers());
    // The now-playing pages among the shots need a current song, so the stored one becomes a queue
    // of one.
    test::awaitTask(controller.playQueue(PlayQueue({toQueueSong(stored)}, 0, {}, QStringLiteral("q"), PlayMode::all)));
    NativeHttpClientHolder http;
    LyricsTranslators translators(http, settings.sections.customApi);
    LyricsPageServices lyricsServices(registry, database, http, translators, controller, playerEvents);
    SleepTimer sleepTimer(controller, bus);
    NowPlayingServices services(controller, playerEvents, sleepTimer, registry, database);
    StateHolderRegistry holders;
    // Both service objects are locals of this test and are handed out by pointer. The registry
    // does not own them, and the screens that use them are gone before they are.
    holders.provideShared<LyricsPageServices>([&] { return &lyricsServices; });
    holders.provideShared<NowPlayingServices>([&] { return &services; });
    // The arguments of the lyrics search. "id" is the row id in the library and "itemId" the id on
    // the server; both name the same song.
    const QVariantMap query{{"id", stored.rowId}, {"itemId", "s1"}, {"title", "晴天"}, {"artist", "周杰伦"},
                            {"album", "叶惠美"}, {"path", ""}};
    struct Shot {
        const char* name;
        QByteArray qml;
        // The default suits the desktop pages. The two television shots override it with a 16:9
        // size.
        QSize size{720, 560};
    };
    const Shot shots[] = {
        {"lyrics_text_page",
         R"(LyricsTextPage { anchors.fill: parent; route: ({queryParameters: {id: "s1"}}) })"},
        {"lyrics_search_page", R"(LyricsSearchPage { anchors.fill: parent; route: ({extra: parent.pageRoute}) })"},
        {"song_card", R"(Rectangle { anchors.fill: parent; color: Theme.colors.surface
            SongCard { x: 40; y: 40; width: 260; height: 380; coverTap: () => {}
                song: SongCardModel { services: AppServices.nowPlayingServices; router: AppServices.router } } })"},
        {"tv_now_playing_page", R"(TvNowPlayingPage { anchors.fill: parent })", QSize(960, 540)},
        {"tv_main_shell_playing", R"(Rectangle { anchors.fill: parent; color: "#263238"
            MainShell { anchors.fill: parent } })", QSize(960, 540)},
    };
    forEachLook([&](const QString& look) {
        for (const Shot& shot : shots) {
            const QSize size = shot.size;
            test::QmlScreen screen(bus, size);
            // Settings and state holders are attached before the QML is loaded, because the pages
            // look them up while they are created.
            setQmlSettings(screen.engine(), settings.screen);
            screen.services().setStateHolders(&holders);
            ASSERT_TRUE(screen.loadData(inShellColours(shot.qml), {{"pageRoute", query}}))
                << screen.errors().toStdString();
            // The television frame is drawn on its Playing tab.
            if (QQuickItem* tabs = screen.item(QStringLiteral("tvTabBar")))
                tabs->setProperty("currentIndex", 0);
            settle(screen);
            const QString file = sizedShotFile(folder, shot.name, size, look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

namespace {

// The add-to-playlist dialog over the loopback Subsonic fake: the favourites and two playlists.
class AddToPlaylistScreenshots : public test::LibraryOpsFixture {
protected:
    AddToPlaylistScreenshots() : LibraryOpsFixture(library()) {}
    static test::FakeSubsonicLibrary library()
    {
        // Starts from the one-song library, whose song "s1" goes into the first playlist. With the
        // favourites entry, the two playlists make the three targets the dialog test waits for.
        test::FakeSubsonicLibrary songs = oneSongLibrary();
        songs.addPlaylist(QStringLiteral("p1"), QStringLiteral("Road trip"), {QStringLiteral("s1")});
        songs.addPlaylist(QStringLiteral("p2"), QStringLiteral("A very long playlist name that needs two lines to be shown"), {});
        return songs;
    }
};

} // namespace

TEST_F(AddToPlaylistScreenshots, Dialog)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    test::TestSettings settings;
    settings.sections.sortType.set(SortTypeSettings{});
    forEachLook([&](const QString& look) {
        for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
            test::QmlScreen screen(bus, size);
            QmlSongListDialogs& dialogs = *screen.pageShell().songListDialogs();
            // The dialog asks this factory for its model when it opens. The model is handed the
            // given parent, which then owns it. The closure refers to this screen's router, so it
            // is set anew for each screen.
            dialogs.setAdditionFactory([&](QStringList ids, QObject* parent) {
                return new AddToPlaylistModel(registry, database, settings.sections.sortType, screen.router(), {}, std::move(ids), parent);
            });
            ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
            // The request runs until the user has chosen, so it is kept as a task beside the test.
            // As in the export test, the dialogs are a parameter and not a capture, because the
            // lambda object is gone before the coroutine resumes.
            test::RunningTask<int> asking([](QmlSongListDialogs& asked) -> QCoro::Task<int> {
                QStringList ids{QStringLiteral("s1")};
                co_await asked.addToPlaylist(std::move(ids));
                co_return 0;
            }(dialogs));
            // Three targets: the favourites and the playlists "p1" and "p2". They arrive from the
            // server, so the dialog can be open before it is filled.
            test::waitUntil([&] { return screen.items(QStringLiteral("playlistTarget")).size() == 3; });
            settle(screen);
            EXPECT_TRUE(screen.grab().save(sizedShotFile(folder, "add_to_playlist_dialog", size, look)));
            // Dismissing ends the question, and the events drained next let the waiting task
            // return before the screen with its dialogs is destroyed.
            dialogs.dismiss();
            test::drainEvents();
        }
    });
}

// One song's action sheet in the shell's panel, over the loopback Subsonic fake.
TEST_F(AddToPlaylistScreenshots, SongActionSheet)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    // The queue stays empty: the sheet needs a controller to be built, not a song playing.
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, sections};
    SongEntity song = storedSong(QStringLiteral("s1"), QStringLiteral("A song title long enough to be cut at the end"));
    song.rating = 3;
    forEachLook([&](const QString& look) {
        for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
            test::QmlScreen screen(bus, size);
            // Made for each screen, since the actions use that screen's dialogs and router.
            SongActions actions({registry, database, player, *screen.pageShell().songListDialogs(), screen.router()});
            SongActionSheetModel sheet(actions, song, true);
            // The sheet's QML refers to `sheetModel` by name, so the context property has to be in
            // place before the component is created.
            screen.engine().rootContext()->setContextProperty(QStringLiteral("sheetModel"), &sheet);
            ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
            auto* component = new QQmlComponent(&screen.engine(), &screen.engine());
            component->setData("import Vantelo\nSongActionSheet { model: sheetModel }",
                               QUrl(QStringLiteral("qrc:/Vantelo/test/Fixture.qml")));
            ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
            // Both flags are false here, unlike for the centred dialogs above, so the panel layer
            // places the sheet in its other form.
            screen.pageShell().panels()->showAppDialog(component, false, false);
            settle(screen);
            EXPECT_TRUE(screen.grab().save(sizedShotFile(folder, "song_action_sheet", size, look)));
        }
    });
}

namespace {

// Forty artists of the Subsonic fake, synchronised into the library, some
// favourites among them.
class ArtistListScreenshots : public SongListMenuScreenshots {
protected:
    // Runs before the test body and so before the check for the output folder: the artists are
    // stored even when the test is then skipped. The base class goes first, as it sets up what is
    // used here.
    void SetUp() override
    {
        SongListMenuScreenshots::SetUp();
        // The names are chosen for the index beside the list: most Latin letters, accented
        // letters, Chinese names, one that starts with a digit, an empty one, and one too long for
        // its row.
        const QStringList names{"Adele", "Aurora", "Björk", "Bon Iver", "Cat Power", "Caribou", "Daft Punk",
                                "Enya", "Feist", "Fleet Foxes", "Grimes", "Hozier", "Iron & Wine", "Joni Mitchell",
                                "Kate Bush", "Lorde", "Massive Attack", "Nick Drake", "Portishead", "Queen",
                                "Radiohead", "Sade", "Sigur Rós", "Talk Talk", "The xx", "U2", "Vashti Bunyan",
                                "Weyes Blood", "Yo La Tengo", "Zero 7", "周杰伦", "王菲", "陈奕迅", "林忆莲",
                                "邓紫棋", "蔡健雅", "4 Non Blondes", "",
                                "A name long enough to be cut short at the end of its row", "Æther"};
        for (int n = 0; n < names.size(); ++n) {
            test::FakeSubsonicArtist& artist =
                server.library().addArtist(QStringLiteral("ar-%1").arg(n), names.at(n));
            // Marks the artists at 0, 7, 14, 21, 28 and 35 as favourites, six of forty spread over
            // the list.
            if (n % 7 == 0)
                artist.starred = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        }
        // Copies the artists from the fake server into the library, from which the list page reads
        // them.
        test::awaitTask(artistsExt(client(), database, {}, true));
        settings.sections.other.set(OtherSettings{});
    }
    // The artists stored again under `serverId`, for another record to list.
    void copyArtistsTo(const QString& serverId, const QString& kind)
    {
        ArtistQueries artists(database);
        QList<ArtistEntity> copies;
        // The loop variable is a copy on purpose: it is changed below, and the original rows must
        // stay as they are for the Subsonic shots.
        for (ArtistEntity artist : test::awaitTask(artists.queryArtistIndexes({}, MusicServerType::subsonic))) {
            artist.serverId = serverId;
            artist.serverType = kind;
            // The old row id belongs to the original artist. It is cleared before the entity is
            // built again, so the copy is not saved under the original's key.
            artist.rowId.clear();
            copies << buildArtistEntity(artist);
        }
        test::awaitTask(artists.saveArtists(copies));
    }
};

} // namespace

// The artist list as a list, as a grid with its rating filter chosen, and on
// an Audio Station server (search field only), with a letter pressed.
TEST_F(ArtistListScreenshots, ListGridAndAudioStation)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    // Draws one version of the list page. The route name chooses between artists and album
    // artists, and `grid` the arrangement.
    auto draw = [&](const QString& look, const QString& name, bool grid, const QVariantMap& route) {
        // The arrangement is a setting and not part of the route, so it is changed before the page
        // is loaded and reads it.
        settings.sections.other.get().artistGrid = grid;
        test::QmlScreen screen(bus, QSize(1000, 640));
        giveShell(services, screen);
        ASSERT_TRUE(screen.load(QStringLiteral("ui/artists/ArtistListPage.qml"),
                                {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                 {QStringLiteral("route"), route}}))
            << screen.errors().toStdString();
        QObject* model = screen.root()->property("artists").value<QObject*>();
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return model->property("count").toInt() > 0; }));
        // Renders the window once so that the list has its geometry, and the drained events let it
        // react. Without a layout the jump below would have no positions to go to.
        screen.grab();
        test::drainEvents();
        // Calls the page's own function, the one behind the letter index, with an index and a
        // vertical position. The letter's marker is then visible in the image.
        QMetaObject::invokeMethod(screen.root(), "jumpToArtistIndex", Q_ARG(QVariant, 1), Q_ARG(QVariant, 120.0));
        settle(screen);
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, name, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    };
    const QVariantMap artists{{QStringLiteral("name"), QStringLiteral("artists")}};
    forEachLook([&](const QString& look) {
        draw(look, QStringLiteral("artists_list"), false, artists);
        draw(look, QStringLiteral("artists_grid"), true, QVariantMap{{QStringLiteral("name"), QStringLiteral("albumArtists")}});
    });
    // From here on the same page is drawn for an Audio Station library. The record points at the
    // address of the Subsonic fake, as the artists come from the library and not from that server.
    installAudioStationApi(registry.apiFactories());
    test::TestServerRecords station =
        test::makeTestServer(MusicServerType::audioStation, QUrl(server.hostUrl()), test::aliceCredentials());
    // The list shows the artists of the library in use, and those are stored under the Subsonic
    // record's id. Without copies under the station's id the page would be empty and the wait for
    // a count above zero would fail.
    copyArtistsTo(station.config->id(), QStringLiteral("audioStation"));
    // The old device is detached before the new one is attached, so that the registry has one
    // current library at a time.
    registry.detachClientDevice();
    registry.attachClientDevice(station.device);
    forEachLook([&](const QString& look) { draw(look, QStringLiteral("artists_audio_station"), false, artists); });
    // Puts the fixture's own device back, so that whatever the fixture does afterwards finds the
    // registry as it set it up.
    registry.detachClientDevice();
    registry.attachClientDevice(records.device);
}

namespace {

// An artist with a biography (ending in a Last.fm link), albums of three
// years and similar artists, stored from the Subsonic fake.
class ArtistPageScreenshots : public SongListMenuScreenshots {
protected:
    ArtistPageScreenshots() : SongListMenuScreenshots(library()) {}
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        test::FakeSubsonicArtist& artist = library.addArtist(QStringLiteral("ar-1"), QStringLiteral("Joni Mitchell"));
        // Ends in an HTML link, as such biographies do, so the image shows how the page treats the
        // markup in the text.
        artist.biography = QStringLiteral(
            "Roberta Joan Mitchell is a Canadian and American singer-songwriter and painter. Drawing from folk, pop, "
            "rock and jazz, her songs often reflect social and environmental ideals. <a "
            "href=\"https://www.last.fm/music/Joni+Mitchell\">Read more on Last.fm</a>");
        artist.userRating = 4;
        artist.similarArtistIds = {QStringLiteral("ar-2")};
        library.addArtist(QStringLiteral("ar-2"), QStringLiteral("Leonard Cohen"));
        // The years are out of order, and the album of 1970 comes last, so the image shows the
        // page's sorting and not the order in which the albums were added.
        const std::pair<const char*, int> albums[] = {{"Blue", 1971}, {"Court and Spark", 1974}, {"Hejira", 1976},
                                                      {"Mingus", 1979}, {"Ladies of the Canyon", 1970}};
        int n = 0;
        for (const auto& [title, year] : albums) {
            // The counter goes up here and is reused for the song, so album "al-1" holds song
            // "s1". Each album gets a single song with the album's title.
            const QString id = QStringLiteral("al-%1").arg(++n);
            library.addAlbum(id, QString::fromUtf8(title), QStringLiteral("ar-1"), year);
            library.addSong(QStringLiteral("s%1").arg(n), QString::fromUtf8(title), id);
        }
        return library;
    }
    // Copies the artists and then the albums from the fake server into the library and returns the
    // stored artist with the given server id. The albums are not returned, but the artist page
    // lists them from the library, so they must be there before it opens. An unknown id gives an
    // empty entity.
    ArtistEntity storedArtist(const QString& itemId)
    {
        const QList<ArtistEntity> artists = test::awaitTask(artistsExt(client(), database, {}, true));
        AlbumsRequest albums;
        // 500 is far more than the five albums here, so one request fetches them all, and
        // forceRemote makes it go to the server and not to the still empty library.
        albums.pageSize = 500;
        albums.forceRemote = true;
        test::awaitTask(albumsExt(client(), database, albums));
        for (const ArtistEntity& artist : artists)
            if (artist.itemId == itemId)
                return artist;
        return {};
    }
};

QVariantMap artistRoute(const ArtistEntity& artist)
{
    // The artist page takes the whole entity and not an id, so it travels in the route's extra
    // part under the key "artist".
    return {{QStringLiteral("extra"), QVariantMap{{QStringLiteral("artist"), QVariant::fromValue(artist)}}}};
}

} // namespace

// The artist page (header, biography, album grid) and its "More" menu.
TEST_F(ArtistPageScreenshots, ArtistPageAndMenu)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    const ArtistEntity artist = storedArtist(QStringLiteral("ar-1"));
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    forEachLook([&](const QString& look) {
        for (const bool menu : {false, true}) {
            test::QmlScreen screen(bus, QSize(1000, 640));
            giveShell(services, screen);
            ASSERT_TRUE(screen.load(QStringLiteral("ui/artists/ArtistDetailPage.qml"),
                                    {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                     {QStringLiteral("route"), artistRoute(artist)}}))
                << screen.errors().toStdString();
            // Five tiles for the five albums of "ar-1". The second artist has none, so the count
            // also shows that the page filters by artist.
            ASSERT_TRUE(test::waitUntil([&] { return screen.items(QStringLiteral("artistAlbumTile")).size() == 5; }));
            QObject* controller = screen.root()->property("controller").value<QObject*>();
            // The biography is loaded separately from the albums and can arrive later, so it has a
            // wait of its own.
            ASSERT_TRUE(test::waitUntil([&] { return controller->property("hasBiography").toBool(); }));
            if (menu)
                ASSERT_TRUE(screen.click(screen.item(QStringLiteral("artistMoreButton"))));
            settle(screen);
            const QString file =
                QStringLiteral("%1/artist_page%2-%3.png").arg(folder, menu ? QStringLiteral("_menu") : QString(), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

// The select-artist page of a duet: both singers under "Artist", the album
// artist who is neither under "Album Artist".
TEST_F(ArtistPageScreenshots, SelectArtistPage)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // Added to the running fake server, so that the third id used below can be found there too.
    server.library().addArtist(QStringLiteral("ar-3"), QStringLiteral("Various Artists"));
    // A song with two artists and an album artist who is neither of them. Names and ids are
    // parallel lists: the entry at a position in one belongs to the entry at the same position in
    // the other.
    SongEntity duet = storedSong(QStringLiteral("x1"), QStringLiteral("Duet"));
    duet.artists = {QStringLiteral("Joni Mitchell"), QStringLiteral("Leonard Cohen")};
    duet.artistIds = {QStringLiteral("ar-1"), QStringLiteral("ar-2")};
    duet.albumArtists = {QStringLiteral("Various Artists")};
    duet.albumArtistIds = {QStringLiteral("ar-3")};
    store({duet});
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    // A song id alone makes the page offer the artists of that song. The two other parameters are
    // present but empty, as in a link that does not use them.
    const QVariantMap query{{QStringLiteral("songId"), QStringLiteral("x1")},
                            {QStringLiteral("albumId"), QString()},
                            {QStringLiteral("onlyLoadAlbumArtist"), QString()}};
    forEachLook([&](const QString& look) {
        test::QmlScreen screen(bus, QSize(1000, 640));
        giveShell(services, screen);
        ASSERT_TRUE(screen.load(QStringLiteral("ui/artists/SelectArtistPage.qml"),
                                {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                 {QStringLiteral("route"), QVariantMap{{QStringLiteral("queryParameters"), query}}}}))
            << screen.errors().toStdString();
        QObject* choices = screen.root()->property("choices").value<QObject*>();
        // The choices are looked up after the page has opened, and a shot before the end of
        // loading would show the waiting state.
        ASSERT_TRUE(test::waitUntil([&] { return !choices->property("loading").toBool(); }));
        settle(screen);
        const QString file = QStringLiteral("%1/select_artist-%2.png").arg(folder, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    });
}

namespace {

// A library file and a registry of every server kind, for shots over one
// loopback server; its user "ann" is signed in by attach().
struct ServerShotParts {
    ServerShotParts()
    {
        // The library file lies in the temporary application folder, so `dirs` has to be
        // constructed before this body runs; it is declared first below.
        test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        // The interfaces for the server kinds have to be installed before attach() makes a record
        // that needs one.
        installServerApis(registry.apiFactories());
    }
    // The device is detached while the registry and the database are still alive, as members are
    // destroyed after this body.
    ~ServerShotParts() { registry.detachClientDevice(); }
    // A template, because the fake servers need no common base: one that offers addUser() and
    // hostUrl() will do. The returned records hold the configuration through which a test reaches
    // the server's interface.
    template<typename Server>
    test::TestServerRecords attach(MusicServerType kind, Server& server)
    {
        // The user is created on the server with the same name and password that go into the
        // record, otherwise the login would be refused.
        server.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        ServerCredentials user;
        user.username = QStringLiteral("ann");
        user.password = QStringLiteral("s3cret");
        test::TestServerRecords records = test::makeTestServer(kind, QUrl(server.hostUrl()), user);
        test::attachTestServer(registry, records);
        return records;
    }

    // The order of the members matters at the end as well: the folders are declared first and so
    // removed last, after the database in them has been closed.
    test::TempAppDirs dirs;
    AppEventBus bus;
    LibraryDatabase database;
    ServerRegistry registry;
};

} // namespace

// The artist page on Audio Station: two tabs, no stars.
TEST(Screenshots, ArtistPageOnAudioStation)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    ServerShotParts parts;
    AppEventBus& bus = parts.bus;
    LibraryDatabase& database = parts.database;
    ServerRegistry& registry = parts.registry;
    test::FakeAudioStationServer station(test::FakeSubsonicLibrary::generated(1, 4, 1));
    const test::TestServerRecords records = parts.attach(MusicServerType::audioStation, station);
    test::SongListSettingsScope settings;
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    // Artists and albums are fetched through the station's own interface and stored, since the
    // page reads them from the library.
    const QList<ArtistEntity> artists = test::awaitTask(artistsExt(*records.config->api(), database, {}, true));
    // Guards the call of first() below, which must not be made on an empty list.
    ASSERT_FALSE(artists.isEmpty());
    AlbumsRequest albums;
    albums.pageSize = 500;
    albums.forceRemote = true;
    test::awaitTask(albumsExt(*records.config->api(), database, albums));
    forEachLook([&](const QString& look) {
        test::QmlScreen screen(bus, QSize(1000, 640));
        ASSERT_TRUE(screen.load(QStringLiteral("ui/artists/ArtistDetailPage.qml"),
                                {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                 {QStringLiteral("route"), artistRoute(artists.first())}}))
            << screen.errors().toStdString();
        // Waits for at least one album and not for a fixed number. The result is not checked, so
        // an artist without albums would still be drawn.
        test::waitUntil([&] { return !screen.items(QStringLiteral("artistAlbumTile")).isEmpty(); });
        settle(screen);
        const QString file = QStringLiteral("%1/artist_page_audio_station-%2.png").arg(folder, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    });
}
namespace {

// The Subsonic fake's album "al1" of three songs, synchronised into the library.
class TvSongListScreenshots : public SongListMenuScreenshots {
protected:
    TvSongListScreenshots() : SongListMenuScreenshots(threeSongAlbum()) {}
    // Three tracks numbered 1 to 3 on one album. Both television lists are expected to show
    // exactly these three rows, the album because it holds them and the full list because there
    // are no others.
    static test::FakeSubsonicLibrary threeSongAlbum()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("Joni Mitchell"));
        library.addAlbum(QStringLiteral("al1"), QStringLiteral("Blue"), QStringLiteral("ar1")).genre =
            QStringLiteral("Folk");
        int track = 0;
        for (const char* title : {"All I Want", "My Old Man", "Little Green"}) {
            test::FakeSubsonicSong& song =
                library.addSong(QStringLiteral("s%1").arg(++track), QString::fromUtf8(title), QStringLiteral("al1"));
            song.track = track;
            // A short run of filler bytes gives the song a body to serve; nothing in these tests
            // plays it.
            song.audio = QByteArray(64, 'a');
        }
        return library;
    }
    // After the base set-up the whole server is synchronised into the library with a progress
    // callback that does nothing. Both tests of this suite depend on it, since their lists are
    // read from the library.
    void SetUp() override
    {
        SongListMenuScreenshots::SetUp();
        ServerSyncRunner runner(registry, database, settings.sections.dataFetch);
        test::awaitTask(runner.syncServerData([](const BackgroundTaskEvent&) {}, true, nullptr));
    }
};

} // namespace

// The television song list: an album page of its own, and the all-songs
// list embedded in the library tabs.
TEST_F(TvSongListScreenshots, AlbumAndEmbeddedAllSongs)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    // The full list has no item to take its title from, so a title is given here, while the
    // album's page information carries its own.
    SongListPageInfo allSongs{QStringLiteral("all_music")};
    allSongs.pageTitle = QStringLiteral("Songs");
    const struct {
        const char* name;
        SongListPageInfo info;
        bool embedded;
        QSize size;
    } shots[] = {
        {"tv_song_list_album", SongListPageInfo{QStringLiteral("album"), QStringLiteral("al1"), QStringLiteral("Blue")},
         false, QSize(1600, 900)},
        {"tv_song_list_embedded", allSongs, true, QSize(1000, 640)},
    };
    forEachLook([&](const QString& look) {
        for (const auto& shot : shots) {
            test::QmlScreen screen(bus, shot.size);
            // Switched on before the page is loaded, so that the page is built for the television
            // from the start.
            screen.tvMode().setActive(true);
            giveShell(services, screen);
            QVariantMap route{{QStringLiteral("queryParameters"), routeQuery(shot.info)}};
            // The key is added just for the embedded version; a page of its own is opened without
            // it.
            if (shot.embedded)
                route.insert(QStringLiteral("embedded"), true);
            ASSERT_TRUE(screen.load(QStringLiteral("ui/songs/TvSongListPage.qml"),
                                    {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                     {QStringLiteral("route"), route}}))
                << screen.errors().toStdString();
            auto* list = qobject_cast<SongListPageBase*>(screen.root()->property("list").value<QObject*>());
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(test::waitUntil([&] { return list->rowCount() == 3; }));
            // On a television the focused row is the cursor. Without the active focus the image
            // would show the list with nothing highlighted.
            screen.root()->forceActiveFocus();
            settle(screen);
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(shot.name), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

// The television frame's Libraries tab with each of its six pages, the side
// entry of the page focused.
TEST_F(TvSongListScreenshots, TvLibraryTabs)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    // The order has to follow the order of the tabs in the side column, because the loop uses one
    // index for the tab and for the file name.
    const char* const names[] = {"tv_library_tabs_library_list", "tv_library_tabs_songs",   "tv_library_tabs_albums",
                                 "tv_library_tabs_artists",      "tv_library_tabs_folders", "tv_library_tabs_genres"};
    forEachLook([&](const QString& look) {
        test::QmlScreen screen(bus, QSize(1280, 720));
        screen.tvMode().setActive(true);
        giveShell(services, screen);
        screen.services().setSongsPageServices(&services);
        ASSERT_TRUE(screen.loadData(inShellColours(R"(Rectangle { anchors.fill: parent; color: "#263238"
            MainShell { anchors.fill: parent } })")))
            << screen.errors().toStdString();
        QQuickItem* tabRow = screen.item(QStringLiteral("tvTabBar"));
        ASSERT_NE(tabRow, nullptr);
        // Index 2 is the Libraries tab. Its content is created once the tab is current, so the
        // events are drained before its items are looked up.
        tabRow->setProperty("currentIndex", 2);
        test::drainEvents();
        QQuickItem* tabs = screen.item(QStringLiteral("tvLibraryTabs"));
        ASSERT_NE(tabs, nullptr);
        // The selected page is kept in an object of its own, and the test changes the page through
        // its currentIndex property.
        auto* state = tabs->property("tabsState").value<QObject*>();
        ASSERT_NE(state, nullptr);
        // The bound equals the number of names above; a further page needs both to grow.
        for (int index = 0; index < 6; ++index) {
            state->setProperty("currentIndex", index);
            // The focus is set again on each turn, as a page that opens may take it. The image is
            // meant to show the side entry highlighted.
            screen.item(QStringLiteral("tvLibrarySide"))->forceActiveFocus();
            test::drainEvents();
            // The holders are taken in the order in which they are found, one for each page.
            // value() gives null for an index beyond the end, so a missing holder fails the check
            // below instead of crashing.
            QQuickItem* holder = screen.items(QStringLiteral("tvLibraryPage")).value(index);
            ASSERT_NE(holder, nullptr);
            auto* page = holder->property("page").value<QQuickItem*>();
            ASSERT_NE(page, nullptr) << index;
            // Some of the pages have no song list. The property is then empty, the cast gives null
            // and there is nothing more to wait for.
            if (auto* list = qobject_cast<SongListPageBase*>(page->property("list").value<QObject*>()))
                test::waitUntil([&] { return !list->listLoading(); });
            settle(screen);
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(names[index]), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

// The now-playing page's suggestion panel: similar and hot songs, the first
// hot song already queued (no play-next button).
TEST(Screenshots, SongSuggestionsPanel)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    QTemporaryDir dataFolder;
    AppEventBus bus;
    ConnectivityState connectivity{bus};
    ServerRegistry servers;
    LibraryDatabase database;
    test::awaitTask(database.open(dataFolder.filePath(QStringLiteral("library.db"))));
    PlayerEventStream playerEvents;
    SharedUiState shared;
    SettingsSections sections;
    test::usePlaybackTestSettings(sections);
    PlayerController controller{playerEvents, database, bus, connectivity, shared, sections};
    test::ScriptedPlayerBackend local(PlayerType::local);
    controller.registerBackend(&local);
    test::awaitTask(controller.initPlayers());
    SleepTimer sleepTimer(controller, bus);
    NowPlayingServices services(controller, playerEvents, sleepTimer, servers, database);
    SuggestionBloc suggestions{servers, database, controller, playerEvents, bus};
    // Builds a song from plain literals. The artists are taken as a list, so that one of the songs
    // below can have none.
    const auto song = [](const char* id, const char* title, QStringList artists, const char* album) {
        Song s;
        s.serverType = QStringLiteral("subsonic");
        s.id = QString::fromLatin1(id);
        s.title = QString::fromUtf8(title);
        s.artists = std::move(artists);
        s.album = QString::fromUtf8(album);
        return buildSongModel(s);
    };
    const QList<SongEntity> hot{song("h1", "A Case of You", {"Joni Mitchell"}, "Blue"),
                                song("h2", "Both Sides, Now", {"Joni Mitchell"}, "Clouds"),
                                song("h3", "夜空中最亮的星", {"逃跑计划"}, "世界")};
    const QList<SongEntity> similar{song("m1", "Suzanne", {"Leonard Cohen"}, "Songs of Leonard Cohen"),
                                    song("m2", "Pink Moon", {}, "Pink Moon")};
    // The queue first: a new song playing sets the holder loading again.
    test::awaitTask(controller.playQueue(PlayQueue({toQueueSong(hot.first())}, 0, {}, QStringLiteral("q"), PlayMode::all)));
    // Lets the change of song be handled completely, so that the holder has begun its new loading
    // before the suggestions are sent.
    test::drainEvents();
    // Replaces a real lookup: the lists are put straight into the holder. The first hot song is
    // also the queued one, which is the case the panel treats differently.
    suggestions.add(UpdateSuggestionEvent{hot, similar});
    test::drainEvents();
    forEachLook([&](const QString& look) {
        test::QmlScreen screen(bus, QSize(480, 640));
        ASSERT_TRUE(screen.loadData(inShellColours("Rectangle { anchors.fill: parent; color: Theme.colors.surface\n"
                                                   "  SongSuggestionsPanel { anchors.fill: parent } }")))
            << screen.errors().toStdString();
        QQuickItem* panel = screen.item(QStringLiteral("songSuggestionsPanel"));
        ASSERT_NE(panel, nullptr);
        // The panel is found after loading and given its holder and services as properties. They
        // are locals of the test declared before the screens, so they outlive them.
        panel->setProperty("suggestions", QVariant::fromValue<QObject*>(&suggestions));
        panel->setProperty("services", QVariant::fromValue<QObject*>(&services));
        settle(screen);
        const QString file = QStringLiteral("%1/song_suggestions_panel-%2.png").arg(folder, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    });
}

namespace {

// The album grid over stored albums of the Subsonic fake's server, and of an
// Audio Station server.
class AlbumScreenshots : public test::AlbumGridFixture {
protected:
    void storeShotAlbums()
    {
        const char* const titles[] = {"Blue", "叶惠美", "Court and Spark", "A very long album title that does not fit",
                                      "Hejira", "范特西", "Ladies of the Canyon", "Mingus", "Clouds", "Song to a Seagull"};
        QList<AlbumEntity> albums;
        int number = 0;
        for (const char* title : titles) {
            // Counts from 1, so the artist alternates between the odd and the even albums, and the
            // song count runs 2, 3, 4, 1 and round again. No album comes out with zero songs.
            ++number;
            AlbumEntity album = storedAlbum(number, QString::fromUtf8(title),
                                            number % 2 ? QStringLiteral("Joni Mitchell") : QStringLiteral("周杰伦"));
            album.songCount = number % 4 + 1;
            albums << album;
        }
        storeAlbums(albums);
    }
    // The page drawn in every look; `prepare` runs once the first page is in.
    void shoot(const char* page, const char* name, const QVariant& genre = {}, bool tv = false,
               const std::function<void(test::QmlScreen&)>& prepare = {})
    {
        // The folder is not checked here. The tests that call this have skipped already if it is
        // empty.
        const QString folder = screenshotFolder();
        forEachLook([&](const QString& look) {
            test::QmlScreen screen(bus, QSize(1000, 640));
            screen.tvMode().setActive(tv);
            ASSERT_TRUE(screen.loadData(kAlbumFrame.arg(QString::fromLatin1(page)).toUtf8(),
                                        {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                         {QStringLiteral("route"), QVariantMap{{QStringLiteral("extra"), genre}}}}))
                << screen.errors().toStdString();
            QQuickItem* pageItem = screen.item(QStringLiteral("shotPage"));
            ASSERT_NE(pageItem, nullptr);
            auto* grid = qobject_cast<AlbumGridModel*>(pageItem->property("albums").value<QObject*>());
            ASSERT_NE(grid, nullptr);
            // Both conditions are needed: before the first request the grid may not be loading yet
            // and still have no rows.
            ASSERT_TRUE(test::waitUntil([&] { return !grid->loading() && grid->rowCount() > 0; }));
            settle(screen);
            // The page is settled before the step, so that its buttons are in place to be clicked.
            // The fake clock then has to be moved by hand for anything that opens after a delay,
            // and the second settling plays the opening.
            if (prepare) {
                prepare(screen);
                clock->advance(std::chrono::milliseconds(200));
                settle(screen);
            }
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(name), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        });
    }
    static void openMenu(test::QmlScreen& screen, const char* button)
    {
        ASSERT_TRUE(screen.click(screen.item(QString::fromLatin1(button))));
    }
    // Choosing an entry takes two clicks, so the menu has to be open and settled before its
    // entries exist. A failed check inside openMenu() returns just from that helper, and the size
    // check here then stops a bad index.
    static void chooseFilterEntry(test::QmlScreen& screen, int index)
    {
        openMenu(screen, "albumFilterButton");
        settle(screen);
        const QList<QQuickItem*> entries = screen.items(QStringLiteral("albumFilterEntry"));
        ASSERT_GT(entries.size(), index);
        ASSERT_TRUE(screen.click(entries[index]));
    }

    // The page's path takes the place of the %1 marker, so one frame serves the desktop and the
    // television page. A Loader is used because the page varies, and services and route are handed
    // over when it has loaded. The panel layer is needed as the menus and choosers open in it, not
    // in the page.
    static inline const QString kAlbumFrame = QStringLiteral(R"(
        import QtQuick
        import Vantelo
        Item {
            property var services
            property var route
            Loader {
                id: loader
                anchors.fill: parent
                source: "qrc:/Vantelo/%1"
                onLoaded: { item.objectName = "shotPage"; item.services = parent.services; item.route = parent.route }
            }
            PanelLayer { controller: AppServices.pageShell.panels }
        })");
};

} // namespace

// The "albums" route: the grid, a genre's albums, the TV grid, the filter
// menu, the decade chooser and the sort menu.
TEST_F(AlbumScreenshots, AlbumGridStatesMenusAndChooser)
{
    if (screenshotFolder().isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // Fixes the year that the decade chooser counts from, so its entries do not change with the
    // day of the run.
    clock->setNow(QDateTime(QDate(2026, 12, 17), QTime(8, 0), Qt::UTC));
    storeShotAlbums();
    // Each call loads the page afresh, so the menus start from an unchanged page and the order of
    // these calls does not matter.
    shoot("ui/albums/AlbumListPage.qml", "albums_page");
    shoot("ui/albums/TvAlbumListPage.qml", "albums_tv_page", {}, true);
    shoot("ui/albums/AlbumListPage.qml", "albums_filter_menu", {}, false,
          [](test::QmlScreen& screen) { openMenu(screen, "albumFilterButton"); });
    shoot("ui/albums/AlbumListPage.qml", "albums_decade_chooser", {}, false,
          [](test::QmlScreen& screen) { chooseFilterEntry(screen, 2); });
    shoot("ui/albums/AlbumListPage.qml", "albums_sort_menu", {}, false,
          [](test::QmlScreen& screen) { openMenu(screen, "albumSortButton"); });
}

namespace {

// The same grid on an Audio Station server: its filter menu has no "Starred".
class AlbumStationScreenshots : public AlbumScreenshots {
protected:
    AlbumStationScreenshots() : station(test::FakeSubsonicLibrary::generated(1, 1, 2)) {}
    // The order counts: the base class attaches its Subsonic device, the Audio Station interface
    // is installed, the user is created, and then the device is exchanged for one that points at
    // the station. The login comes last, as it needs the attached record and the user on the
    // server.
    void SetUp() override
    {
        AlbumScreenshots::SetUp();
        installAudioStationApi(registry.apiFactories());
        station.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        ServerCredentials ann;
        ann.username = QStringLiteral("ann");
        ann.password = QStringLiteral("s3cret");
        registry.detachClientDevice();
        records = test::makeTestServer(MusicServerType::audioStation, QUrl(station.hostUrl()), ann);
        registry.attachClientDevice(records.device);
        // A refused login ends the set-up with a fatal failure, and GoogleTest then does not run
        // the test body.
        ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
    }
    test::FakeAudioStationServer station;
};

} // namespace

TEST_F(AlbumStationScreenshots, FilterMenuWithoutStarred)
{
    if (screenshotFolder().isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    storeShotAlbums();
    shoot("ui/albums/AlbumListPage.qml", "albums_audio_station_filter_menu", {}, false,
          [](test::QmlScreen& screen) { openMenu(screen, "albumFilterButton"); });
}

namespace {

// The song details page over the loopback Subsonic fake: a song with a
// download and a cached stream, the same on a server that reports replay
// gain, and the television layout.
class SongDetailsScreenshots : public test::LibraryOpsFixture {};

} // namespace

TEST_F(SongDetailsScreenshots, LocalServerWithGainAndTv)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    QTemporaryDir dataFolder;
    test::TestSettings settings;
    settings.store.openAt(dataFolder.filePath(QStringLiteral("settings.json")));
    test::usePlaybackTestSettings(settings.sections);
    settings.sections.customApi.set(CustomApiConfig{});
    // get() gives the section itself, so the address is changed in place after the default values
    // were set. An address here lets the page show what depends on a song detail interface.
    settings.sections.customApi.get().songDetailUrl = QStringLiteral("https://nas.example/detail");
    // Most fields the page can list are filled, with sizes, times and rates that look like those
    // of a real file, so that the rows of the page have something to show.
    SongEntity stored = storedSong(QStringLiteral("s1"), QStringLiteral("晴天"));
    stored.artists = {QStringLiteral("周杰伦")};
    stored.album = QStringLiteral("叶惠美");
    stored.year = 2003;
    stored.track = 3;
    stored.discNumber = 1;
    stored.size = 9876543;
    stored.suffix = QStringLiteral("flac");
    stored.bitRate = 1411;
    stored.duration = 269;
    stored.playCount = 12;
    stored.path = QStringLiteral("/volume1/music/周杰伦/叶惠美/03 晴天.flac");
    stored.createTime = QDateTime(QDate(2024, 3, 9), QTime(8, 5, 1));
    stored.lastPlayTime = QDateTime(QDate(2024, 5, 1), QTime(21, 30, 0));
    // Replay gain is stored for all the shots, but it appears according to the kind of server,
    // which the loop below changes. The album and the track have different values, so they can be
    // told apart.
    stored.albumGain = -7.89;
    stored.albumPeak = 0.988;
    stored.trackGain = -8.12;
    stored.trackPeak = 1;
    // This is the downloaded file, kept as a path relative to the download folder. The cached
    // stream is a different file and is made below.
    stored.localSong->cachedFilePath = QStringLiteral("周杰伦/叶惠美/03 晴天.flac");
    stored.localSong->savedLyrics = QStringLiteral("[00:01.00]故事的小黄花");
    store({stored});
    const QString cacheFolder = CachePaths::songCacheDir(settings.sections.transform);
    QDir().mkpath(cacheFolder);
    // The cache is recognised by a file in its folder named after the song's row id, passed
    // through safeFileName() because the id may hold characters that a file name cannot. The file
    // stays empty: it has to exist, not to be played.
    QFile cached(cacheFolder + u'/' + safeFileName(stored.rowId) + QStringLiteral(".flac"));
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    cached.close();
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController controller(playerEvents, database, bus, connectivity, sharedUiState, settings.sections);
    NativeHttpClientHolder http;
    LyricsTranslators translators(http, settings.sections.customApi);
    LyricsPageServices lyricsServices(registry, database, http, translators, controller, playerEvents);
    CoverFileCache covers(dirs.root() + QStringLiteral("/covers"), http, settings.sections.customApi);
    CoverServices coverServices(covers, registry);
    StateHolderRegistry holders;
    holders.provideShared<LyricsPageServices>([&] { return &lyricsServices; });
    const struct {
        const char* name;
        MusicServerType kind;
        bool tv;
        QSize size;
    } shots[] = {
        {"song_details_local", MusicServerType::subsonic, false, QSize(720, 900)},
        {"song_details_gain", MusicServerType::navidrome, false, QSize(720, 1100)},
        {"song_details_tv", MusicServerType::subsonic, true, QSize(1280, 720)},
    };
    forEachLook([&](const QString& look) {
        for (const auto& shot : shots) {
            // The kind is changed in the fixture's own record and not by attaching another server.
            // The same stored song can then be drawn as on a server that reports gain and one that
            // does not.
            records.config->serverType = shot.kind;
            test::QmlScreen screen(bus, shot.size);
            screen.tvMode().setActive(shot.tv);
            setQmlSettings(screen.engine(), settings.screen);
            screen.services().setStateHolders(&holders);
            screen.services().setCoverServices(&coverServices);
            ASSERT_TRUE(screen.loadData(inShellColours(
                R"(SongDetailsPage { anchors.fill: parent; route: ({queryParameters: {id: "s1"}}) })")))
                << screen.errors().toStdString();
            auto* page = screen.item(QStringLiteral("songDetailsPage"));
            ASSERT_NE(page, nullptr);
            // The model reads the song and looks for its files after the page has opened, so the
            // shot waits until it says that it has finished.
            ASSERT_TRUE(test::waitUntil([&] { return page->property("model").value<QObject*>()->property("loaded").toBool(); }));
            settle(screen);
            const QString file = sizedShotFile(folder, shot.name, shot.size, look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
    // Takes back the change made in the loop, so the record again matches the Subsonic server
    // behind it.
    records.config->serverType = MusicServerType::subsonic;
}

namespace {

// The playlist order page over the loopback Subsonic fake: the sidebar's
// playlists as the home data holds them, one name too long for its row.
class CustomSortScreenshots : public test::LibraryOpsFixture {
protected:
    CustomSortScreenshots() : LibraryOpsFixture(library()) {}
    static test::FakeSubsonicLibrary library()
    {
        // One playlist with a song and two empty ones. Their number is the count that the test
        // waits for, in the home data and again in the rows of the page.
        test::FakeSubsonicLibrary songs = oneSongLibrary();
        songs.addPlaylist(QStringLiteral("p1"), QStringLiteral("Road trip"), {QStringLiteral("s1")});
        songs.addPlaylist(QStringLiteral("p2"), QStringLiteral("深夜电台"), {});
        songs.addPlaylist(QStringLiteral("p3"),
                          QStringLiteral("A very long playlist name that runs past the end of its row and fades out "
                                         "there, as long names do"),
                          {});
        return songs;
    }
};

} // namespace

TEST_F(CustomSortScreenshots, PlaylistOrderPage)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    test::TestSettings settings;
    HomeDataBloc home(registry, database, settings.sections, bus);
    // The playlists are loaded from the fake server through the same event as in the application,
    // and the wait makes sure they are there before the first page opens.
    home.add(kLoadPlaylists);
    ASSERT_TRUE(test::waitUntil([&] { return home.state().playlists.size() == 3; }));
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    forEachLook([&](const QString& look) {
        for (const QSize size : {QSize(1000, 640), QSize(480, 800)}) {
            test::QmlScreen screen(bus, size);
            screen.services().setSongsPageServices(&services);
            // The `home` property is declared at the start of the content, so it belongs to the
            // outer Item and the page reads it as parent.home.
            ASSERT_TRUE(screen.loadData(inShellColours("property var home\n  CustomSortPage { anchors.fill: parent; homeData: parent.home }"),
                                        {{"home", QVariant::fromValue<QObject*>(&home)}}))
                << screen.errors().toStdString();
            test::waitUntil([&] { return screen.items(QStringLiteral("customSortRowName")).size() == 3; });
            // The second row is current, as after a keyboard move.
            screen.item(QStringLiteral("customSortList"))->setProperty("currentIndex", 1);
            // A current row is highlighted for the keyboard when its list has the active focus, so
            // the index alone would not be enough.
            screen.item(QStringLiteral("customSortList"))->forceActiveFocus();
            settle(screen);
            EXPECT_TRUE(screen.grab().save(sizedShotFile(folder, "custom_sort_page", size, look)));
        }
    });
}

namespace {

// Genres of the Subsonic fake: "Rock" holds two albums (one undated) of
// songs with CJK titles; the server lists no artists by genre.
class GenreScreenshots : public SongListMenuScreenshots {
protected:
    GenreScreenshots() : SongListMenuScreenshots(library()) {}
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("周杰伦"));
        const char* genres[] = {"Rock", "摇滚", "Jazz", "Folk", "Electronic", "Hip-Hop", "Classical",
                                "A genre with a very long name that does not fit"};
        int n = 0;
        // Gives eight genres one album and one song each. The first album has no year, and the
        // others get 2002 to 2008 from their number.
        for (const char* genre : genres) {
            const QString album = QStringLiteral("al%1").arg(++n);
            // Both branches of the conditional need a common type, and std::nullopt has none with
            // a plain int, so the year is wrapped in an optional.
            library.addAlbum(album, QStringLiteral("Album %1").arg(n), QStringLiteral("ar1"),
                             n == 1 ? std::nullopt : std::optional<int>(2000 + n))
                .genre = QString::fromUtf8(genre);
            library.addSong(QStringLiteral("s%1").arg(n), QStringLiteral("晴天 %1").arg(n), album);
        }
        // A second album for "Rock", with a year. That makes two albums and two songs for this
        // genre, the numbers the detail page waits for, while the number of genres stays at eight.
        library.addAlbum(QStringLiteral("al99"), QStringLiteral("叶惠美"), QStringLiteral("ar1"), 2003).genre =
            QStringLiteral("Rock");
        library.addSong(QStringLiteral("s99"), QStringLiteral("以父之名"), QStringLiteral("al99"));
        return library;
    }
    // Draws `page` with `route` in every look as "<name>-<look>.png" once `ready`.
    void shoot(const char* page, const char* name, const QVariantMap& route, QSize size, bool tv,
               const std::function<bool(test::QmlScreen&)>& ready)
    {
        // The services are made anew for each call, so an answer that one call has kept cannot
        // hide the changed server of the next.
        SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; },
                                   SongListPlayer{});
        forEachLook([&](const QString& look) {
            test::QmlScreen screen(bus, size);
            screen.tvMode().setActive(tv);
            giveShell(services, screen);
            ASSERT_TRUE(screen.load(QString::fromLatin1(page),
                                    {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                     {QStringLiteral("route"), route}}))
                << screen.errors().toStdString();
            // The condition comes from the caller, because a filled page, a failed one and an
            // empty one are recognised by different items. The name in the message tells which of
            // the calls did not get there.
            ASSERT_TRUE(test::waitUntil([&] { return ready(screen); })) << name;
            settle(screen);
            const QString file = QStringLiteral("%1/%2-%3.png").arg(screenshotFolder(), QString::fromLatin1(name), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        });
    }
    static QVariantMap rockRoute()
    {
        return {{QStringLiteral("extra"),
                 genreRouteExtra(newGenre(QStringLiteral("Rock"), QStringLiteral("Rock"), {}, QStringLiteral("subsonic")))}};
    }
};

} // namespace

// The genres grid, a server without genres ("No Data") and a failed list.
TEST_F(GenreScreenshots, GenresPage)
{
    if (screenshotFolder().isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // Makes a condition from a number. The count is captured by copy, as the returned function is
    // used after this call has ended.
    const auto tiles = [](int count) {
        return [count](test::QmlScreen& screen) { return screen.items(QStringLiteral("genreTile")).size() == count; };
    };
    shoot("ui/genres/GenresPage.qml", "genres_page", {}, QSize(1000, 640), false, tiles(8));
    shoot("ui/genres/GenresPage.qml", "genres_page_narrow", {}, QSize(479, 640), false, tiles(8));
    // From here on the fake answers the genre request with status 500, so the page shows its
    // failure and the retry button that the condition looks for.
    server.overrideMethod(QStringLiteral("getGenres"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    shoot("ui/genres/GenresPage.qml", "genres_page_error", {}, QSize(1000, 640), false, [](test::QmlScreen& screen) {
        QQuickItem* retry = screen.item(QStringLiteral("genresRetry"));
        return retry && retry->isVisible();
    });
    // The override stays until it is cleared. Left in place, the next shot would show the failure
    // again and not an empty list.
    server.clearOverride(QStringLiteral("getGenres"));
    // Takes the genre from all albums, which leaves the server with none to name. This changes the
    // library for good, so it has to come after the shots that need the genres.
    for (test::FakeSubsonicAlbum& album : server.library().albums)
        album.genre.clear();
    shoot("ui/genres/GenresPage.qml", "genres_page_no_data", {}, QSize(1000, 640), false, [](test::QmlScreen& screen) {
        QQuickItem* empty = screen.item(QStringLiteral("genresNoData"));
        return empty && empty->isVisible();
    });
}

// One genre's page: its albums and songs, at the desktop's and the TV's sizes.
TEST_F(GenreScreenshots, GenreDetailPage)
{
    if (screenshotFolder().isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // Two albums and two songs, from "al1" and "al99" of the genre "Rock". The condition holds for
    // both window sizes, so all of these items have to be created at either size.
    const auto ready = [](test::QmlScreen& screen) {
        return screen.items(QStringLiteral("genreAlbumsCard")).size() == 2
               && screen.items(QStringLiteral("songsRow")).size() == 2;
    };
    shoot("ui/genres/GenreDetailPage.qml", "genre_detail", rockRoute(), QSize(1000, 640), false, ready);
    shoot("ui/genres/GenreDetailPage.qml", "genre_detail_tv", rockRoute(), QSize(1600, 900), true, ready);
}

// A genre's page on Emby, which names the genre's artists too.
TEST(Screenshots, GenreDetailOnEmby)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    ServerShotParts parts;
    AppEventBus& bus = parts.bus;
    LibraryDatabase& database = parts.database;
    ServerRegistry& registry = parts.registry;
    test::FakeSubsonicLibrary library;
    const char* artists[] = {"Miles Davis", "John Coltrane", "Bill Evans", "周杰伦"};
    // Four artists with one album and one song each, the albums dated 1959 to 1962. The number
    // gives both the ids and the position in the name array, which starts at zero.
    for (int n = 1; n <= 4; ++n) {
        const QString artist = QStringLiteral("ar%1").arg(n);
        library.addArtist(artist, QString::fromUtf8(artists[n - 1]));
        library.addAlbum(QStringLiteral("al%1").arg(n), QStringLiteral("Album %1").arg(n), artist, 1958 + n).genre =
            QStringLiteral("Jazz");
        library.addSong(QStringLiteral("s%1").arg(n), QStringLiteral("Song %1").arg(n), QStringLiteral("al%1").arg(n));
    }
    // The same kind of library as for the Subsonic fake, served in Emby's form.
    test::FakeEmbyServer emby(library);
    const test::TestServerRecords records = parts.attach(MusicServerType::emby, emby);
    // The genres are asked for with the session that this login opens, so it has to come first.
    ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
    const QList<Genre> genres = test::awaitTask(records.config->api()->getGenres());
    // All the albums have the same genre, so one is expected. The check also protects the use of
    // first() below.
    ASSERT_EQ(genres.size(), 1);
    test::SongListSettingsScope settings;
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    forEachLook([&](const QString& look) {
        test::QmlScreen screen(bus, QSize(1000, 640));
        ASSERT_TRUE(screen.load(QStringLiteral("ui/genres/GenreDetailPage.qml"),
                                {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                 {QStringLiteral("route"),
                                  QVariantMap{{QStringLiteral("extra"), genreRouteExtra(genres.first())}}}}))
            << screen.errors().toStdString();
        // Artists and songs are loaded by separate requests and can arrive in either order, so one
        // wait covers both.
        ASSERT_TRUE(test::waitUntil([&] {
            return screen.items(QStringLiteral("genreArtistsCard")).size() == 4
                   && screen.items(QStringLiteral("songsRow")).size() == 4;
        }));
        settle(screen);
        const QString file = QStringLiteral("%1/genre_detail_emby-%2.png").arg(folder, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    });
}

namespace {

// Adds a suite name to the radio fixture, which brings the Navidrome fake, its stations and the
// two services passed to the page.
class RadioScreenshots : public test::RadioPageFixture {};

} // namespace

// The "radio" route over the Navidrome fake: its stations (one without a
// playable stream, the row menu open on another) and a first page that failed.
// The empty page ("No Data") is drawn with every route.
TEST_F(RadioScreenshots, StationsMenuAndFailure)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // More stations than fit in the window, so the list is shown scrollable. The two lines after
    // it change single entries on the server, before any page has loaded them.
    addStations(24);
    // An rtsp address makes the second station the one whose stream cannot be played.
    server.radioStations()[1].streamUrl = QStringLiteral("rtsp://station002.example/live");
    // The third station loses its home page. It is also the row whose menu is opened below, so the
    // menu is drawn for a station without one.
    server.radioStations()[2].homePageUrl.clear();
    struct Shot {
        const char* name;
        bool failed;
        bool menu;
    };
    const Shot shots[] = {{"radio_stations", false, false}, {"radio_row_menu", false, true}, {"radio_failed", true, false}};
    forEachLook([&](const QString& look) {
        for (const Shot& shot : shots) {
            // Set before the page is loaded, because its first request goes out then. It applies
            // to the next answer alone, so later shots load normally.
            if (shot.failed)
                server.answerNext(QStringLiteral("/api/radio"), 500);
            test::QmlScreen screen(appBus, QSize(1000, 640));
            ASSERT_TRUE(screen.loadData(inShellColours("property var shotServices\n  property var shotPlay\n"
                                                       "  RadioPage { anchors.fill: parent; services: parent.shotServices;"
                                                       " playService: parent.shotPlay }"),
                                        {{QStringLiteral("shotServices"), QVariant::fromValue<QObject*>(&services)},
                                         {QStringLiteral("shotPlay"), QVariant::fromValue<QObject*>(&playService)}}))
                << screen.errors().toStdString();
            QQuickItem* page = screen.item(QStringLiteral("radioPage"));
            ASSERT_NE(page, nullptr);
            auto* model = qobject_cast<RadioPageModel*>(page->property("stations").value<QObject*>());
            ASSERT_NE(model, nullptr);
            // A failed page ends its loading without rows, so the row count is required just for
            // the other shots.
            ASSERT_TRUE(test::waitUntil([&] { return !model->loading() && (shot.failed || model->rowCount() > 0); }));
            if (shot.menu) {
                QQuickItem* list = screen.item(QStringLiteral("radioStationList"));
                ASSERT_NE(list, nullptr);
                // Renders once, so that the list has laid out its rows before one of them is made
                // current.
                screen.grab();
                list->forceActiveFocus();
                // The menu key acts on the current row of the focused list, so the focus and the
                // index are both set before the key is pressed.
                list->setProperty("currentIndex", 2);
                screen.pressKey(Qt::Key_Menu);
            }
            settle(screen);
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(shot.name), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
    });
}

// The sidebar's search box with its history drop-down open (five of seven
// entries showing).
TEST(Screenshots, SidebarSearchBox)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    ServerSettingsSections serverSections;
    MusicServerSettings record;
    // Seven entries, more than the five that the drop-down shows at once, in both scripts and with
    // characters such as a slash and an accent.
    record.searchHistory = {"周杰伦", "Jay", "AC/DC", "Blue in Green", "晴天", "Kind of Blue", "Zoë"};
    serverSections.musicServer.set(ObservableValue<MusicServerSettings>(record));
    forEachLook([&](const QString& look) {
        test::QmlScreen screen(QSize(1000, 640));
        screen.pageShell().loginOverlay()->close();
        // The search box takes its entries from this section by pointer. It is connected before
        // the frame is loaded and disconnected at the end of the look.
        screen.pageShell().searchBox()->setHistory(&serverSections.musicServer);
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        QQuickItem* field = screen.item(QStringLiteral("searchBoxField"));
        ASSERT_NE(field, nullptr);
        field->forceActiveFocus();
        // The down key in the focused field opens the history, so the focus has to be set first.
        screen.pressKey(Qt::Key_Down);
        settle(screen);
        const QString file = QStringLiteral("%1/sidebar_search_box-%2.png").arg(folder, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        screen.pageShell().searchBox()->setHistory(nullptr);
    });
}

namespace {

class SettingsScreenshots : public test::SettingsPagesFixture {
protected:
    // Cache folders holding 52, 23 and 25 MB, a Navidrome library in use and
    // a proxy address: what the storage and network pages show.
    void fillStorageAndNetwork(AudioCacheTrim& trim)
    {
        // Makes a file of a given size without writing its content: resize() sets the length. The
        // storage page counts file sizes, so that is enough, and it stays quick for tens of
        // megabytes.
        const auto put = [](const QString& into, const QString& name, qint64 size) {
            QDir().mkpath(into);
            QFile file(QDir(into).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.resize(size);
        };
        // 52,000,000 bytes are shown as "52.00 MB", in units of a million, and the storage tests
        // wait for that very text. Changing this size means changing it there too. The three sizes
        // add up to 100 million, so the parts of the chart are also their percentages.
        put(CachePaths::defaultSongCacheDir(), QStringLiteral("subsonic_s1.mp3"), 52'000'000);
        put(CachePaths::metadataCacheDir(), QStringLiteral("subsonic_cover.jpg"), 23'000'000);
        put(QDir(CachePaths::cacheRoot()).filePath(QStringLiteral("logs")), QStringLiteral("vantelo.log"), 25'000'000);
        // The trimmer and the database are handed over by pointer. The trimmer is a local of the
        // test, so it has to be declared there before the pages are opened.
        services->setStorage(&trim, &database, [] { return std::nullopt; });
        // The fake interfaces are installed before the device is attached, so that no real server
        // is contacted for the record's address.
        test::installFakeServerApis(registry.apiFactories());
        NewServerConfigOptions options;
        options.username = QStringLiteral("u");
        ServerConfigPtr config = newServerConfig(
            {}, {HostInfo{QStringLiteral("https://music.example.com/"), true, false, std::nullopt}},
            MusicServerType::navidrome, options);
        registry.attachClientDevice(newClientDevice(test::testDeviceIdentity(), {config}, config->id()));
        settings.network.get().enableProxy = true;
        settings.network.get().proxyAddress = QStringLiteral("127.0.0.1:7890");
    }
};

} // namespace

// The settings pages in the window frame, over the default settings with the
// rows' icons on and a running sleep timer; the root page's timer question.
TEST_F(SettingsScreenshots, EveryPageAndTheTimerQuestion)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    // The screen belongs to the fixture and is shared by all looks of the test, unlike in most
    // tests above. Its size has to be set here, and what a look leaves behind is seen by the next
    // one.
    screen.resize(QSize(1000, 640));
    settings.theme.get().showSettingIcon.set(true);
    // The timer is started before the first page, so the row and the question that it opens show a
    // running timer.
    timer.startSleepTimer(std::chrono::minutes(30));
    QString licence;
    // arg() replaces every %1 in the text, so one call puts the number into both the English and
    // the Chinese half of the line. Forty lines make the text longer than the page.
    for (int i = 1; i <= 40; ++i)
        licence += QStringLiteral("%1. Permission is granted to use, copy and share this text. 许可文本第 %1 行。\n").arg(i);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("title"), QStringLiteral("Licence"));
    query.addQueryItem(QStringLiteral("text"), licence);
    // The viewer's title and text travel in the location itself. They are fully encoded, because
    // the text holds spaces, line breaks and Chinese characters that could not stand in a location
    // as they are.
    const std::vector<std::pair<const char*, QString>> shots{
        {"settings_root", QStringLiteral("/settings")},
        {"settings_personalization", QStringLiteral("/settings/personalization")},
        {"settings_theme", QStringLiteral("/settings/theme")},
        {"settings_custom_background", QStringLiteral("/settings/theme/custom_background")},
        {"settings_gesture", QStringLiteral("/settings/gesture")},
        {"settings_help", QStringLiteral("/settings/helps")},
        {"settings_lyric_style", QStringLiteral("/settings/theme/lyric")},
        {"settings_lyrics", QStringLiteral("/settings/lyrics")},
        {"settings_text_viewer", QStringLiteral("/text_viewer?") + query.toString(QUrl::FullyEncoded)}};
    forEachLook([&](const QString& look) {
        // The frame is loaded again in each look, so that the items are created in the language
        // and theme now in force.
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        shootLocations(screen, folder, look, shots);
        // The list of shots ends on the text viewer, so the root page has to be opened again
        // before its timer row can be pressed.
        ASSERT_TRUE(screen.router().go(QStringLiteral("/settings")));
        settle(screen);
        shootRowPanel(screen, folder, look, "sleepTimerRow", "settings_timer_question");
    });
}

// The storage page over measured cache files and its cache path question,
// and the network page with a server in use.
TEST_F(SettingsScreenshots, StorageAndNetworkPages)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    screen.resize(QSize(1000, 640));
    settings.theme.get().showSettingIcon.set(true);
    // Lives for the whole test, as the services keep a pointer to it while the storage page is in
    // use.
    AudioCacheTrim trim(settings.transform);
    fillStorageAndNetwork(trim);
    forEachLook([&](const QString& look) {
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        ASSERT_TRUE(screen.router().go(QStringLiteral("/settings/storage")));
        // The folders are measured while the page is already showing. The text appears when the
        // measuring is done, so the wait is for the final figure and not just for the item.
        ASSERT_TRUE(test::waitUntil([&] {
            QQuickItem* size = screen.item(QStringLiteral("storageAudioSize"));
            return size && size->property("text").toString() == QStringLiteral("52.00 MB");
        }));
        settle(screen);
        EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/settings_storage-%2.png").arg(folder, look)));
        QMetaObject::invokeMethod(screen.item(QStringLiteral("storageAudioPathButton")), "clicked");
        settle(screen);
        EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/settings_storage_path-%2.png").arg(folder, look)));
        // The path question is closed before the router moves on, so it does not lie over the
        // network page in the next image.
        screen.pageShell().panels()->closeTopRoute();
        ASSERT_TRUE(screen.router().go(QStringLiteral("/settings/network")));
        settle(screen);
        EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/settings_network-%2.png").arg(folder, look)));
    });
    // The library attached by fillStorageAndNetwork() is taken out again, while the objects it was
    // used with still exist.
    registry.detachClientDevice();
}

// The storage page upright (the chart above the rows) and by remote control
// (the audio Clean button focused), and the network page by remote control
// with the focus on the proxy address row.
TEST_F(SettingsScreenshots, StorageUprightAndPagesByRemote)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    settings.theme.get().showSettingIcon.set(true);
    AudioCacheTrim trim(settings.transform);
    fillStorageAndNetwork(trim);
    // Used for the upright page and again for the television page. A failed check leaves this
    // lambda alone, so the caller goes on and saves what is there.
    const auto openStorage = [&] {
        ASSERT_TRUE(screen.router().go(QStringLiteral("/settings/storage")));
        ASSERT_TRUE(test::waitUntil([&] {
            QQuickItem* size = screen.item(QStringLiteral("storageAudioSize"));
            return size && size->property("text").toString() == QStringLiteral("52.00 MB");
        }));
    };
    forEachLook([&](const QString& look) {
        // The screen is shared and the previous look ended in television mode, so the mode is
        // switched off before the frame is loaded again.
        screen.tvMode().setActive(false);
        screen.resize(QSize(600, 900));
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        openStorage();
        settle(screen);
        EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/settings_storage_upright-%2.png").arg(folder, look)));

        screen.tvMode().setActive(true);
        screen.resize(QSize(1280, 720));
        // On the television the settings pages are shown without the window frame, so a router
        // view on a plain dark background takes its place.
        ASSERT_TRUE(screen.loadData(inShellColours(R"(Rectangle { anchors.fill: parent; color: "#263238"
            RouterView { anchors.fill: parent; router: AppServices.router } })")))
            << screen.errors().toStdString();
        openStorage();
        // The reason matters: Qt Quick Controls draw their focus mark when the focus arrives by
        // keyboard, and the tab reason counts as that. With the default reason the button would
        // have the focus without showing it.
        screen.item(QStringLiteral("storageAudioCleanTvButton"))->forceActiveFocus(Qt::TabFocusReason);
        settle(screen);
        EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/settings_storage_tv-%2.png").arg(folder, look)));
        ASSERT_TRUE(screen.router().go(QStringLiteral("/settings/network")));
        settle(screen);
        // The row exists once the new page is in place, so the focus follows a settling, and a
        // second one lets the highlight appear.
        screen.item(QStringLiteral("networkProxyAddressRow"))->forceActiveFocus(Qt::TabFocusReason);
        settle(screen);
        EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/settings_network_tv-%2.png").arg(folder, look)));
        // Leaves the settings before the next look loads a different frame, so that the new frame
        // does not begin on the network page.
        screen.router().go(QStringLiteral("/"));
        settle(screen);
    });
    screen.tvMode().setActive(false);
    registry.detachClientDevice();
}

// The long audio, quality, automatic download, volume and engine pages, with
// replay gain on and a Navidrome library holding two playlists.
TEST_F(SettingsScreenshots, PlaybackOptionPages)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    screen.resize(QSize(1000, 900));
    settings.theme.get().showSettingIcon.set(true);
    settings.replayGain.get().enable = true;
    settings.replayGain.get().preAmplification = -2.5;
    // The second entry names a playlist by its id, in the form "song_list=p2". It refers to the
    // second playlist stored below, so the page can show that playlist's name.
    settings.transform.get().autoDownloadSongTypes = QStringList{QStringLiteral("starred_music"),
                                                                 QStringLiteral("song_list=p2")};
    // A library has to be in use before the playlists are built, because each of them is stored
    // with the id of the current server.
    useServer(MusicServerType::navidrome, false);
    services->setDatabase(&database);
    QList<PlaylistEntity> playlists;
    for (const auto& [itemId, name] : {std::pair{"p1", "Road Trip"}, std::pair{"p2", "Rainy Day 雨天"}}) {
        Playlist playlist;
        playlist.type = QStringLiteral("navidrome");
        // The page lists the playlists of the library in use, so a playlist with another server id
        // would not be shown.
        playlist.serverId = currentServerRecord(registry)->id();
        playlist.sectionId = QStringLiteral("default");
        playlist.itemId = QString::fromLatin1(itemId);
        playlist.name = QString::fromUtf8(name);
        playlists << buildPlaylistEntity(playlist);
    }
    test::awaitTask(PlaylistQueries(database).saveSongLists(playlists));
    const std::vector<std::pair<const char*, QString>> shots{
        {"settings_long_audio", QStringLiteral("/settings/long_audio")},
        {"settings_audio_quality", QStringLiteral("/settings/audio_quality")},
        {"settings_auto_download", QStringLiteral("/settings/transform/auto_download")},
        {"settings_volume", QStringLiteral("/settings/volume")},
        {"settings_mpv", QStringLiteral("/settings/mpv")}};
    forEachLook([&](const QString& look) {
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        shootLocations(screen, folder, look, shots);
    });
}

namespace {

// Binds whatever it is given: the shortcuts page's switches can be used.
class ScreenshotBindingHotkeys final : public GlobalHotkeys {
public:
    // The action is accepted and dropped. Nothing is registered with the system, so drawing the
    // page leaves the machine's own key combinations alone.
    void registerHotKey(const SystemHotKey&, std::function<void()>) override {}
    void unregisterHotKey(const SystemHotKey&) override {}
    void unregisterAll() override {}
};

} // namespace

// The about page in developer mode with a newer release known, the feedback
// page with a type chosen, the developer page with its clearing question, and
// the shortcuts with two system hot keys on.
TEST_F(SettingsScreenshots, AboutFeedbackDeveloperAndShortcuts)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    screen.resize(QSize(1000, 640));
    settings.theme.get().showSettingIcon.set(true);
    settings.language.get().debugMode = false;
    // Declared before the holders, because the object that the factory makes refers to it and is
    // destroyed together with them.
    ScreenshotBindingHotkeys platformKeys;
    StateHolderRegistry holders;
    // Here the registry owns the object, unlike with provideShared(): the factory runs when the
    // holder is asked for. The two actions in the list are the ones whose system hot keys are on
    // in the image.
    holders.provide<HotkeyBloc>([&platformKeys](StateHolderRegistry&) {
        return std::make_unique<HotkeyBloc>(platformKeys, QList<HotKeyAction>{HotKeyAction::playOrPause, HotKeyAction::next},
                                            [](const QList<HotKeyAction>&) {});
    });
    screen.services().setStateHolders(&holders);
    // The running build is 1 and the release offered is build 99, so the about page has an update
    // to announce.
    screen.pageShell().updateInfo()->setRunningBuild(QStringLiteral("1"));
    screen.pageShell().updateInfo()->setUpdateInfo(UpdateInfo{QStringLiteral("9.9.0"), 99, {}, {}});
    // The package information is global to the process. The old value is kept here and put back at
    // the end of the test, so later tests in the same process see it unchanged.
    const PackageInfo package = packageInfo();
    setPackageInfo(PackageInfo{QStringLiteral("Vantelo"), QStringLiteral("vantelo"), QStringLiteral("1.4.2"),
                               QStringLiteral("1")});
    const std::vector<std::pair<const char*, QString>> shots{
        {"settings_about", QStringLiteral("/settings/about")},
        {"settings_feedback", QStringLiteral("/settings/feedback")},
        {"settings_developer", QStringLiteral("/settings/developer")},
        {"settings_shortcuts", QStringLiteral("/settings/helps/hotkeys")}};
    forEachLook([&](const QString& look) {
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        for (const auto& [name, location] : shots) {
            ASSERT_TRUE(screen.router().go(location)) << location.toStdString();
            settle(screen);
            // The item exists on the feedback page and nowhere else among these shots. On the
            // other pages the lookup gives null and the step is passed over.
            if (QQuickItem* problem = screen.item(QStringLiteral("feedbackType_0"))) {
                QMetaObject::invokeMethod(problem, "clicked");
                settle(screen);
            }
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(name), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
        // The shots end on the shortcuts page, so the developer page is opened again for its row.
        // The later move to the settings root keeps the next look from starting there.
        ASSERT_TRUE(screen.router().go(QStringLiteral("/settings/developer")));
        settle(screen);
        shootRowPanel(screen, folder, look, "clearDatabaseCacheRow", "settings_clear_database_question");
        ASSERT_TRUE(screen.router().go(QStringLiteral("/settings")));
        settle(screen);
    });
    // The holders are a local of this test, while the screen belongs to the fixture and lives on.
    // The pointer is cleared so that the screen does not keep the address of a destroyed object.
    screen.services().setStateHolders(nullptr);
    setPackageInfo(package);
}

namespace {

class LibraryScreenshots : public test::LibraryPagesFixture {};

} // namespace

// A Jellyfin library in use with its counts, sections and alias; its alias
// and password pages; a second library's page (not in use).
TEST_F(LibraryScreenshots, LibraryAliasAndPasswordPages)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    screen.resize(QSize(1000, 760));
    settings.theme.get().showSettingIcon.set(true);
    // An album of twelve songs and one playlist, served in Jellyfin's form, so the counts on the
    // library's page come from answers of the server.
    test::FakeSubsonicLibrary content;
    content.addArtist(QStringLiteral("ar1"), QStringLiteral("Joni Mitchell"));
    content.addAlbum(QStringLiteral("al1"), QStringLiteral("Blue"), QStringLiteral("ar1"));
    for (int n = 1; n <= 12; ++n)
        content.addSong(QStringLiteral("s%1").arg(n), QStringLiteral("Song %1").arg(n), QStringLiteral("al1"));
    content.addPlaylist(QStringLiteral("pl1"), QStringLiteral("Mix"), {QStringLiteral("s1")});
    test::FakeJellyfinServer fake(content);
    fake.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    // Both records point at the same fake server and user. They differ in their ids, which is what
    // the locations of their pages are built from.
    const ServerConfigPtr home = server(MusicServerType::jellyfin, QUrl(fake.hostUrl()), test::aliceCredentials());
    home->nickname = QStringLiteral("家里的 NAS");
    home->sections = QList<MSSection>{MSSection{QStringLiteral("k1"), QStringLiteral("music"), QStringLiteral("Music")}};
    MusicServerInfo info;
    info.serverVersion = QStringLiteral("10.9.11");
    home->info = info;
    const ServerConfigPtr other = server(MusicServerType::jellyfin, QUrl(fake.hostUrl()), test::aliceCredentials());
    // Makes both records part of the profile. It has to come before the first location is opened,
    // as the pages look up their library by id.
    configure({home, other});
    const QString base = QStringLiteral("/settings/libraries/") + home->id();
    const std::vector<std::pair<const char*, QString>> shots{
        {"settings_library", base},
        {"settings_library_alias", base + QStringLiteral("/nickname")},
        {"settings_library_password", base + QStringLiteral("/password")},
        {"settings_library_other", QStringLiteral("/settings/libraries/") + other->id()}};
    forEachLook([&](const QString& look) {
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        for (const auto& [name, location] : shots) {
            ASSERT_TRUE(screen.router().go(location)) << location.toStdString();
            // Settles before the wait, so that the lookup below finds the new page and not the one
            // it replaces.
            settle(screen);
            test::waitUntil([&] {
                QQuickItem* page = screen.item(QStringLiteral("librarySettingsPage"));
                auto* model = page ? page->findChild<LibrarySettingsModel*>() : nullptr;
                // On the alias and password pages the item is missing, so there is no model and
                // the wait ends at once. On a library's page it lasts until loading is over and
                // the song count is known. The result is not checked, so a library that never gets
                // a count is still drawn.
                return !model || (!model->loading() && model->songCount() != QStringLiteral("Unknown"));
            });
            settle(screen);
            const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(name), look);
            EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        }
        // Returns to the root before the next look loads the frame again, so that it does not
        // start on a library's page.
        screen.router().go(QStringLiteral("/"));
        settle(screen);
    });
}

namespace {

// One artist's copies of three songs and a few files a folder off its usual
// layout, for the duplicate and unorganised-song pages.
class SongToolScreenshots : public SongListMenuScreenshots {
protected:
    // Adds to a stored song the fields by which the tool pages compare copies: album, path, bit
    // rate, year, rating and star. All songs have the same artist, "ar-1", and may be deleted, so
    // the buttons for removing copies are offered.
    SongEntity toolSong(const QString& id, const QString& title, const QString& album, const QString& path,
                        qint64 bitRate, std::optional<qint64> year, bool starred, int rating) const
    {
        SongEntity song = storedSong(id, title);
        song.artistIds = {QStringLiteral("ar-1")};
        song.artists = {QStringLiteral("Joni Mitchell")};
        song.album = album;
        song.albumId = QStringLiteral("al-") + album;
        song.path = path;
        song.bitRate = bitRate;
        song.year = year;
        song.rating = rating;
        song.canDelete = true;
        if (starred)
            song.starred = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
        // The digits of the id become days after 1 January 2024, so the copies have different
        // dates: "d3" gives 4 January and "c10" gives 11 January. An id therefore needs one letter
        // followed by a number.
        song.createTime = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).addDays(id.mid(1).toInt());
        return song;
    }
    void storeToolSongs()
    {
        // Three groups of copies: three songs called Blue, whose titles differ in case or by an
        // addition, two called River, and eleven called A Case of You. Within a group the bit
        // rate, year, star and rating differ, so there is a reason to prefer one copy. The test
        // below counts on three groups.
        QList<SongEntity> songs{
            toolSong("d1", "Blue", "Blue", "/Music/Joni Mitchell/Blue/01 Blue.flac", 1411, 1971, true, 5),
            toolSong("d2", "Blue (Live)", "Miles of Aisles", "/Music/Joni Mitchell/Miles of Aisles/01 Blue.flac", 320,
                     1974, false, 4),
            toolSong("d3", "blue", "Blue", "/Music/Joni Mitchell/Blue/01 Blue (1).flac", 1411, 1971, false, 3),
            toolSong("d4", "River", "Blue", "/Music/Joni Mitchell/Blue/River.mp3", 320, 1971, false, 5),
            toolSong("d5", "River", "Blue", "/Music/Joni Mitchell/Blue/Extra/River.mp3", 128, 0, false, 2)};
        // The ids run from "c10" to "c20", so they do not collide with the "d" songs and have the
        // number that the date is made from.
        for (int i = 0; i < 11; ++i)
            songs << toolSong(QStringLiteral("c%1").arg(i + 10), QStringLiteral("A Case of You"), QStringLiteral("Blue"),
                              QStringLiteral("/Music/Joni Mitchell/Blue/Case %1.flac").arg(i), 320, 1971, false, 1);
        store(songs);
    }
    // Builds an artist as the library would hold it and asks the application for the tool's
    // location. An id for which no songs are stored gives the page its empty state.
    QString toolLocation(ArtistTool tool, const QString& itemId = QStringLiteral("ar-1")) const
    {
        Artist artist;
        artist.serverType = QStringLiteral("subsonic");
        artist.serverId = serverId();
        artist.sectionId = QStringLiteral("default");
        artist.itemId = itemId;
        artist.name = QStringLiteral("Joni Mitchell");
        return artistToolLocation(buildArtistEntity(artist), tool);
    }
};

} // namespace

// The duplicate groups (fresh, one visited, an artist without any), a
// group's copies with a copied command and the question before keeping one,
// and the unorganised songs.
TEST_F(SongToolScreenshots, DuplicateAndUnorganizedPages)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    storeToolSongs();
    SongsPageServices services(registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{});
    // Settles, grabs and saves the given screen. The screen is a parameter because the empty page
    // at the end is drawn on a second one.
    const auto shoot = [&](test::QmlScreen& screen, const char* name, const QString& look) {
        settle(screen);
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, QString::fromLatin1(name), look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    };
    forEachLook([&](const QString& look) {
        test::QmlScreen screen(bus, QSize(1000, 640));
        giveShell(services, screen);
        screen.services().setSongsPageServices(&services);
        screen.pageShell().loginOverlay()->close();
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();

        // Each step below starts from the state that the one before it left, so the order cannot
        // be changed: groups, one group's copies, the question, and back to the groups.
        ASSERT_TRUE(screen.router().go(toolLocation(ArtistTool::duplicates)));
        ASSERT_TRUE(test::waitUntil([&] { return screen.items(QStringLiteral("duplicateGroupRow")).size() == 3; }));
        shoot(screen, "tool_duplicate_groups", look);

        // Opens the second group, the one with three copies that the next line waits for. value()
        // gives null if the row is missing, so that the click fails and not the list access.
        ASSERT_TRUE(screen.click(screen.items(QStringLiteral("duplicateGroupRow")).value(1)));
        ASSERT_TRUE(test::waitUntil([&] { return screen.items(QStringLiteral("duplicateCopyCard")).size() == 3; }));
        settle(screen);
        // Copying changes the button that was pressed, so the image of the copies shows a command
        // that has just been copied.
        ASSERT_TRUE(screen.click(screen.items(QStringLiteral("duplicateCopyButton")).value(0)));
        shoot(screen, "tool_duplicate_detail", look);

        ASSERT_TRUE(screen.click(screen.items(QStringLiteral("duplicateKeepButton")).value(0)));
        // The question opens in the panel layer, so its presence there shows that the click was
        // taken.
        ASSERT_TRUE(test::waitUntil([&] { return screen.pageShell().panels()->present(); }));
        shoot(screen, "tool_duplicate_keep_confirm", look);
        // Closed without confirming, so no copy is removed and the number of groups stays the same
        // for the later steps and looks.
        screen.pageShell().panels()->closeTopRoute();
        settle(screen);

        // Going back, and not opening the location anew, returns to the list from which the group
        // was opened, where that row now shows that it was visited.
        ASSERT_TRUE(screen.router().pop());
        shoot(screen, "tool_duplicate_groups_visited", look);


        ASSERT_TRUE(screen.router().go(toolLocation(ArtistTool::unorganized)));
        ASSERT_TRUE(test::waitUntil([&] { return screen.items(QStringLiteral("unorganizedSongCard")).size() == 1; }));
        shoot(screen, "tool_unorganized_songs", look);

        // A new screen, so that the list has no visited rows or earlier pages behind it.
        // giveShell() points the shared services at this screen, so the first one is not used
        // after this.
        test::QmlScreen empty(bus, QSize(1000, 640));
        giveShell(services, empty);
        empty.services().setSongsPageServices(&services);
        empty.pageShell().loginOverlay()->close();
        ASSERT_TRUE(empty.loadData(kWindowFrame)) << empty.errors().toStdString();
        ASSERT_TRUE(empty.router().go(toolLocation(ArtistTool::duplicates, QStringLiteral("ar-none"))));
        // Several placeholders can exist at once, hidden ones among them, so one that is visible
        // is looked for. The longer limit is given because the search for copies has to end before
        // the page knows that there are none.
        ASSERT_TRUE(test::waitUntil([&] {
            const QList<QQuickItem*> shown = empty.items(QStringLiteral("emptyPlaceholder"));
            return std::any_of(shown.cbegin(), shown.cend(), [](QQuickItem* item) { return item->isVisible(); });
        }, 5000));
        shoot(empty, "tool_duplicate_groups_empty", look);
    });
}

namespace {

// Two libraries, the first in use with three lines (a backup on "Standard",
// one the server supplied), for the library list and the line pages.
class LibraryLinesScreenshots : public test::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        test::SettingsPagesFixture::SetUp();
        // The Navidrome interface is replaced by a fake, so the lines of the record are never
        // contacted.
        factories.set(MusicServerType::navidrome, [](ServerConfig& config, const ServerHttpClients& http) {
            return std::make_unique<test::FakeServerApi>(config, http);
        });
        NewServerConfigOptions homeId;
        homeId.id = QStringLiteral("home");
        homeId.username = QStringLiteral("alice");
        // This line has a quality of its own, the standard one, which the quality page opens on.
        // The other line written by hand has none.
        HostInfo backup{QStringLiteral("https://music.example.org/"), true, false, AudioQuality::standard};
        // Three lines: one in the local network, the backup with its quality, and one made by
        // hostInfoFromUrl(), which stands for a line the server named itself.
        home = newServerConfig({}, {HostInfo{QStringLiteral("http://192.168.1.2:4533/"), true, false, std::nullopt},
                                    backup, hostInfoFromUrl(QStringLiteral("http://10.0.0.9:5000/"))},
                               MusicServerType::navidrome, homeId);
        home->nickname = QStringLiteral("Home NAS");
        NewServerConfigOptions officeId;
        officeId.id = QStringLiteral("office");
        officeId.username = QStringLiteral("bob");
        // A second library without any line, so the list also shows one that is not in use.
        ServerConfigPtr office = newServerConfig({}, {}, MusicServerType::jellyfin, officeId);
        device = newClientDevice(test::testDeviceIdentity(), {home, office}, home->id());
        // Creates the interface for the library in use from this fixture's factories, before the
        // device is attached and pages begin to ask for it.
        serverApi(*home, factories, {});
        registry.attachClientDeviceRecord(device);
    }
    ServerApiFactories factories;
    ServerConfigPtr home;
    ClientDevicePtr device;
};

} // namespace

// The library list page and tab, a library's lines, the line editor and a
// line's quality.
TEST_F(LibraryLinesScreenshots, ListsLinesEditorAndQuality)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    screen.resize(QSize(1000, 640));
    const QString quality = QStringLiteral("/settings/libraries/home/")
                          + QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("https://music.example.org/")))
                          + QStringLiteral("/audio_quality");
    const std::vector<std::pair<const char*, QString>> shots{
        {"settings_library_list", QStringLiteral("/settings/libraries")},
        {"settings_library_hosts", QStringLiteral("/settings/libraries/hosts")},
        {"settings_library_host_edit", QStringLiteral("/settings/host/edit")},
        {"settings_library_host_quality", quality}};
    forEachLook([&](const QString& look) {
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        shootLocations(screen, folder, look, shots);
        // Replaces the window frame in the same screen, since the television's tab is not a route
        // and is shown by itself on a dark background.
        ASSERT_TRUE(screen.loadData(R"(
            import QtQuick
            import Vantelo
            Rectangle {
                color: "#202124"
                LibraryListTab { anchors.fill: parent; anchors.margins: 24; focus: true }
            })")) << screen.errors().toStdString();
        // The tab asks for the focus with `focus: true`, which takes effect once the root around
        // it has the active focus.
        screen.root()->forceActiveFocus();
        settle(screen);
        const QString file = QStringLiteral("%1/tv_library_list_tab-%2.png").arg(folder, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    });
}

namespace {

// The custom interface pages over a record with every row in use and a kept
// lyric exchange; the custom content page with the quote switch on.
class CustomApiScreenshots : public test::SettingsPagesFixture {
protected:
    // The base class creates the services and settings that are filled here. The secret store and
    // the exchange are members of this class, passed by pointer, so they stay valid while the
    // pages are open.
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        services->setCustomApiParts(secrets.get(), nullptr, &exchange);
        // A reference into the section, so the assignments below change the settings directly and
        // need no set() afterwards.
        CustomApiConfig& api = settings.customApi.get();
        api.lyricUrl = QStringLiteral("https://lyrics.example.org/api/lyrics");
        api.coverUrl = QStringLiteral("https://lyrics.example.org/api/covers");
        api.songDetailPathRegex = QStringLiteral("/music,/share/music");
        api.authentication = QStringLiteral("Bearer secret");
        api.translationType = TranslationType::baidu;
        api.translationAppId = QStringLiteral("20240001");
        api.translationAppKey = QStringLiteral("secret-key");
        CustomApiExchange kept;
        // The last request as the page would find it after a lookup, with its parameters encoded
        // in the address. The authorization header is already masked, so the page shows the mask
        // and not a value.
        kept.url = QStringLiteral("https://lyrics.example.org/api/lyrics?title=Blue&artist=Joni%20Mitchell");
        kept.method = QStringLiteral("GET");
        kept.requestHeaders = {{QStringLiteral("Accept"), QStringLiteral("application/json")},
                               {QStringLiteral("Authorization"), QStringLiteral("***")}};
        kept.statusCode = 200;
        kept.responseHeaders = QMap<QString, QString>{{QStringLiteral("Content-Type"), QStringLiteral("text/plain")},
                                                      {QStringLiteral("Vary"), QStringLiteral("Accept, Origin")}};
        kept.body = QStringLiteral("[00:01.00]Songs are like tattoos\n[00:05.50]You know I've been to sea before");
        // Handing it over after all fields are set matters, as keep() is given the finished
        // record.
        exchange.keep(kept);
        settings.customContent.get().hitokotoForList = QStringList{QStringLiteral("c"), QStringLiteral("a")};
        settings.customContent.get().lyricEndingTips = QStringLiteral("Next: {nTitle}");
    }
    // Keeps the secrets in memory, so the system's own key store is not touched.
    std::unique_ptr<SecretStore> secrets = test::memorySecretStore();
    CapturedCustomApiExchange exchange;
};

} // namespace

TEST_F(CustomApiScreenshots, CustomApiLatestRequestCustomContentAndTypeSheet)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "VANTELO_SCREENSHOTS_DIR not set";
    screen.resize(QSize(1000, 900));
    settings.theme.get().showSettingIcon.set(true);
    const std::vector<std::pair<const char*, QString>> shots{
        {"settings_custom_api", QStringLiteral("/settings/custom_api")},
        {"settings_latest_request", QStringLiteral("/http_info")},
        {"settings_custom_content", QStringLiteral("/settings/custom_content")}};
    forEachLook([&](const QString& look) {
        ASSERT_TRUE(screen.loadData(kWindowFrame)) << screen.errors().toStdString();
        // The custom content page has to stay last in the list above: the row pressed next is on
        // that page, and shootLocations() leaves its last location showing.
        shootLocations(screen, folder, look, shots);
        QQuickItem* row = screen.item(QStringLiteral("hitokotoConfigRow"));
        ASSERT_NE(row, nullptr);
        QMetaObject::invokeMethod(row, "clicked");
        // The sheet is created after the press, so the test waits for its selector to exist before
        // it lets the screen settle.
        ASSERT_TRUE(test::waitUntil([&] { return screen.item(QStringLiteral("hitokotoTypeSelector")) != nullptr; }));
        settle(screen);
        const QString file = QStringLiteral("%1/settings_hitokoto_types-%2.png").arg(folder, look);
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
        // The screen is shared by the looks, so the sheet is closed and its animation played out
        // before the next look loads the frame again.
        screen.pageShell().panels()->closeTopRoute();
        settle(screen);
    });
}
