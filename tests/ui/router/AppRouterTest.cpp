/*
 * Checks the path from a location text to a page: the route table matches it, the router keeps the
 * matches as a stack, and each stack entry resolves to a QML file that depends on TV mode. The
 * tests build their own bus and router, drive it with push, replace, go and pop, and read back the
 * stack, the transition signal and the events on the bus. The last tests cover the readers that
 * turn a route's text parameters into typed arguments. Rejected calls are checked as well: they
 * return false and leave the stack as it was.
 */
#include "ui/router/AppRouteTable.h"
#include "ui/router/AppRouter.h"
#include "ui/router/RouteArguments.h"

#include "core/bus/AppEventBus.h"
#include "core/shell/TvMode.h"

#include "EventLoop.h"
#include "RecordingLinkOpener.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

struct RouteCase {
    // Empty for a route that has no name; such a route can be reached by its location but is not
    // checked by name.
    const char* name;
    const char* location;
};

// One location per route, path parameters filled in.
const RouteCase kEveryRoute[] = {
    {"/", "/"},
    {"downloads", "/downloads"},
    {"search", "/search"},
    {"searchKeyword", "/search/abc"},
    {"searchLyrics", "/lyrics/search"},
    {"songs", "/songs?type=suggest"},
    {"albums", "/albums"},
    {"artists", "/artists"},
    {"albumArtists", "/albumArtists"},
    {"genres", "/genres"},
    {"radio", "/radio"},
    {"genresDetail", "/genres/detail"},
    {"qrcodeServices", "/qrcode/services"},
    {"qrcodeScanners", "/qrcode/scanners"},
    {"dataTransfer", "/data_transfer"},
    {"playlistsReorder", "/playlists/reorder"},
    {"playlistsEdit", "/playlists/edit"},
    {"settings", "/settings"},
    {"libraryListSettings", "/settings/libraries"},
    {"libraryHostSettings", "/settings/libraries/hosts"},
    {"librarySettings", "/settings/libraries/7"},
    {"libraryPasswordSettings", "/settings/libraries/7/password"},
    {"libraryNicknameSettings", "/settings/libraries/7/nickname"},
    {"libraryHostAudioQualitySettings", "/settings/libraries/7/h1/audio_quality"},
    {"themeSettings", "/settings/theme"},
    {"networkSettings", "/settings/network"},
    {"", "/settings/storage"},
    {"", "/settings/feedback"},
    {"", "/settings/about"},
    {"", "/settings/developer"},
    {"mpvSettings", "/settings/mpv"},
    {"", "/settings/gesture"},
    {"", "/settings/custom_api"},
    {"", "/settings/custom_content"},
    {"", "/settings/audio_quality"},
    {"", "/settings/theme/lyric"},
    {"", "/settings/theme/custom_background"},
    {"", "/settings/transform/auto_download"},
    {"", "/settings/lyrics"},
    {"helpsSettings", "/settings/helps"},
    {"hotkeysSettings", "/settings/helps/hotkeys"},
    {"LibraryHostEditSettings", "/settings/host/edit?url=http%3A%2F%2Fa"},
    {"volumeSettings", "/settings/volume"},
    {"", "/settings/long_audio"},
    {"", "/settings/personalization"},
    {"songInfo", "/song_info?id=1"},
    {"textViewer", "/text_viewer"},
    {"urlViewer", "/url_viewer?url=https%3A%2F%2Fexample.org"},
    {"logViewer", "/log_viewer"},
    {"", "/lyrics_info?id=1"},
    {"selectArtist", "/select_artist?songId=1&albumId=&onlyLoadAlbumArtist=true"},
    {"artistInfo", "/artist_info"},
    {"", "/http_info"},
    {"", "/duplicate_detection?name=A"},
    {"duplicateDetail", "/duplicate_detail"},
    {"unorganizedDetail", "/unorganized_detail?name=A"},
    {"", "/settings/library"},
    {"nowPlaying", "/now_playing"},
    {"uiTest", "/ui_test"},
};

// The events published since the last call.
class RouteEvents : public QObject {
public:
    // Listens from construction on, so it must be built before the calls whose events a test wants
    // to see. The subscription is kept as a member to hold the listener for the life of this
    // object.
    explicit RouteEvents(AppEventBus& bus)
    {
        m_subscription = bus.eventsOfType<RouteChangedEvent>().listen(
            this, [this](const RouteChangedEvent& event) { m_events.push_back(event); });
    }
    std::vector<RouteChangedEvent> take()
    {
        // Lets the event loop run first, so that events still queued for delivery are part of the
        // result. The exchange then leaves an empty list, and the next call starts from zero.
        QCoreApplication::processEvents();
        return std::exchange(m_events, {});
    }

private:
    BusSubscription m_subscription;
    std::vector<RouteChangedEvent> m_events;
};

} // namespace

// Pins the shape and order of the table. The last two entries are addressed by index, so a route
// added among the children moves them and every number here has to follow.
TEST(AppRouteTable, HasRootWithFiftySixChildrenThenTwoTopLevelRoutes)
{
    const auto table = appRouteTable();
    ASSERT_EQ(table.size(), 59u);
    EXPECT_EQ(table.front().pattern(), "/");
    // 59 entries less the two top-level ones at the end leave 57: the 56 children and the root's
    // own entry, which carries the flag too.
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const RouteDefinition& r) { return r.childOfRoot; }), 57);
    EXPECT_EQ(table[57].name, "nowPlaying");
    EXPECT_EQ(table[58].name, "uiTest");
    // Names must be unique because routeNamed() looks a route up by name alone. The exchange adds
    // the name to the set and tests the set as it was before, so the first use passes and a second
    // one fails. Unnamed routes are left out, as they all share the empty text.
    QSet<QString> names;
    for (const RouteDefinition& route : table) {
        EXPECT_NE(route.title, nullptr) << route.path.toStdString();
        if (!route.name.isEmpty())
            EXPECT_FALSE(std::exchange(names, names + QSet<QString>{route.name}).contains(route.name));
    }
}

// Goes both ways for each route: the location picks the route, and the route with the parameters
// found in it builds the path again. A route hidden behind an earlier, wider pattern would show up
// here with the wrong name.
TEST(AppRouteTable, EveryLocationSelectsItsRouteAndNamesBuildTheSameLocation)
{
    // Ties the list above to the table by size, so a route added to the table without a location
    // here fails at once.
    ASSERT_EQ(std::size(kEveryRoute), appRouteTable().size());
    for (const RouteCase& c : kEveryRoute) {
        const auto match = matchLocation(QString::fromUtf8(c.location));
        ASSERT_TRUE(match) << c.location;
        EXPECT_EQ(match->route->name, QString::fromUtf8(c.name)) << c.location;
        // The query is passed empty, so only the path is rebuilt: "/songs?type=suggest" is
        // compared as "/songs".
        const auto rebuilt = locationOf(*match->route, match->pathParameters, {});
        ASSERT_TRUE(rebuilt) << c.location;
        EXPECT_EQ(*rebuilt, match->matchedPath) << c.location;
    }
    // Parameters come out percent-decoded: the segment "h%201" is one host named "h 1".
    const auto hostQuality = matchLocation(QStringLiteral("/settings/libraries/7/h%201/audio_quality"));
    EXPECT_EQ(hostQuality->pathParameters.value("id"), "7");
    EXPECT_EQ(hostQuality->pathParameters.value("host"), "h 1");
    EXPECT_FALSE(matchLocation(QStringLiteral("/nowhere")));
    // The pattern needs an id. Without one there is no location at all, rather than one with a gap
    // in it.
    EXPECT_FALSE(locationOf(*routeNamed("librarySettings"), {}, {}));
}

// An empty last segment does not count as a keyword: "/search/" selects "search", not
// "searchKeyword" with an empty parameter. A keyword that is not percent-encoded is accepted as
// written.
TEST(AppRouter, SearchWithATrailingSlashOpensTheSearchPage)
{
    EXPECT_EQ(matchLocation(QStringLiteral("/search/"))->route->name, "search");
    EXPECT_EQ(matchLocation(QStringLiteral("/search/周杰伦"))->pathParameters.value("keyword"), "周杰伦");
}

TEST(AppRouter, TheRootShowsTheTelevisionFrameOnlyWhileItsTvModeIsOn)
{
    AppEventBus bus;
    TvMode tv;
    AppRouter router{bus, tv};
    // Built without a TvMode, so it has nothing to follow when `tv` changes below.
    AppRouter desktopOnly{bus};
    ASSERT_TRUE(router.push(QStringLiteral("/albums")));
    // Reads the QML file of each page from the bottom of the stack to the top, which is the form
    // in which pages() hands the stack to the interface.
    const auto pageFiles = [](const AppRouter& r) {
        QStringList files;
        for (const QVariant& page : r.pages())
            files << page.toMap().value(QStringLiteral("page")).toString();
        return files;
    };
    const QString desktopRoot = routeNamed(QStringLiteral("/"))->page;
    const QString albums = routeNamed(QStringLiteral("albums"))->page;
    EXPECT_EQ(pageFiles(router), (QStringList{desktopRoot, albums}));
    // The stack stays the same during the switch; only the files its entries resolve to change.
    // That is why the same two entries return when the mode goes off, with no navigation in
    // between.
    tv.setActive(true);
    EXPECT_EQ(pageFiles(router), (QStringList{QStringLiteral("ui/shell/tv/MainShell.qml"),
                                              QStringLiteral("ui/albums/TvAlbumListPage.qml")}));
    EXPECT_EQ(pageFiles(desktopOnly), QStringList{desktopRoot}) << "another router's TV mode is its own";
    tv.setActive(false);
    EXPECT_EQ(pageFiles(router), (QStringList{desktopRoot, albums}));
}

// Links leave the application on the desktop and stay inside it on a television.
TEST(AppRouter, LinksOpenInTheBrowserOrInTheUrlViewerOnATelevision)
{
    AppEventBus bus;
    TvMode tv;
    AppRouter router{bus, tv};
    // It is not handed to the router: it catches links that would otherwise go out to the desktop,
    // and it must exist before the first openLink().
    test::RecordingLinkOpener links;
    router.openLink(QStringLiteral("https%3A//example.org/p?x=1"));
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened[0].toString(), QStringLiteral("https://example.org/p?x=1"));
    EXPECT_EQ(router.currentName(), QStringLiteral("/"));

    tv.setActive(true);
    // Two links follow each other here. The web address adds the viewer to the root, which makes
    // two entries; the file link must add none, so the size stays at two and the viewer still
    // holds the first link.
    router.openLink(QStringLiteral("https%3A//example.org/p?x=1"));
    router.openLink(QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(links.opened.size(), 1) << "nothing leaves on a television";
    EXPECT_EQ(router.currentName(), QStringLiteral("urlViewer"));
    EXPECT_EQ(router.stack().size(), 2u) << "a link that is not a web address is not shown";
    EXPECT_EQ(router.stack().back().match.queryParameters.value(QStringLiteral("url")),
              QStringLiteral("https://example.org/p?x=1"));
}

TEST(AppRouter, SongListsShowTheirTelevisionPageInTvMode)
{
    // The flag given to pageFileOf() is the TV mode, so the choice of file can be checked without
    // a router.
    const RouteDefinition& songs = *routeNamed(QStringLiteral("songs"));
    EXPECT_EQ(pageFileOf(songs, false), QStringLiteral("ui/songs/SongsRoutePage.qml"));
    EXPECT_EQ(pageFileOf(songs, true), QStringLiteral("ui/songs/TvSongListPage.qml"));
}

// The page key decides whether two entries are the same page. For songs it includes the query, so
// two song lists can lie on the stack together with separate state; for albums it is the path.
TEST(AppRouter, EachSongsQueryGetsItsOwnPageOtherRoutesOnePerPath)
{
    AppEventBus bus;
    AppRouter router{bus};
    ASSERT_TRUE(router.push(QStringLiteral("/songs?type=suggest")));
    ASSERT_TRUE(router.push(QStringLiteral("/songs?type=starred_music")));
    ASSERT_TRUE(router.push(QStringLiteral("/albums")));
    const auto& stack = router.stack();
    // The root at the bottom plus the three pushes.
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack[1].pageKey, "/songs?type=suggest");
    EXPECT_EQ(stack[2].pageKey, "/songs?type=starred_music");
    EXPECT_EQ(stack[3].pageKey, "/albums");
    EXPECT_TRUE(stack[3].match.route->childOfRoot);
}

// A pop at the root is refused with a message in lastError() instead of leaving an empty stack.
// The pushes at the end fail for a missing id and an unknown location, and neither leaves an entry
// behind.
TEST(AppRouter, PopAtTheRootFailsWithNothingToPop)
{
    AppEventBus bus;
    AppRouter router{bus};
    EXPECT_FALSE(router.canPop());
    EXPECT_FALSE(router.pop());
    EXPECT_EQ(router.lastError(), "There is nothing to pop");
    // The name and its parameter are turned into a location, so "librarySettings" with id 3 reads
    // "/settings/libraries/3".
    ASSERT_TRUE(router.pushNamed(QStringLiteral("librarySettings"), {{"id", "3"}}));
    EXPECT_EQ(router.currentLocation(), "/settings/libraries/3");
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.currentLocation(), "/");
    EXPECT_FALSE(router.pushNamed(QStringLiteral("librarySettings")));
    EXPECT_FALSE(router.push(QStringLiteral("/nowhere")));
    EXPECT_EQ(router.stack().size(), 1u);
}

TEST(AppRouter, GoReplacesTheStackAndTransitionsOnlyOutsideRoot)
{
    AppEventBus bus;
    AppRouter router{bus};
    std::vector<int> transitions;
    // One entry is recorded for each signal, so the list also proves that every call below
    // announces its change exactly once.
    QObject::connect(&router, &AppRouter::pagesChanged, [&](int t) { transitions.push_back(t); });
    ASSERT_TRUE(router.push(QStringLiteral("/downloads")));
    ASSERT_TRUE(router.push(QStringLiteral("/settings")));
    ASSERT_TRUE(router.go(QStringLiteral("/radio")));
    // Three entries (root, downloads, settings) become two: go() drops the pushed pages and places
    // the target on the root, because radio is a child of it.
    ASSERT_EQ(router.stack().size(), 2u);
    EXPECT_EQ(router.stack()[0].match.location, "/");
    EXPECT_EQ(router.currentName(), "radio");
    ASSERT_TRUE(router.push(QStringLiteral("/now_playing")));
    ASSERT_TRUE(router.pop());
    // The first three changes stay among the root's children and are immediate. Only opening and
    // leaving now_playing, a top-level route, is animated.
    EXPECT_EQ(transitions, (std::vector<int>{AppRouter::Immediate, AppRouter::Immediate, AppRouter::Immediate,
                                             AppRouter::Animated, AppRouter::Animated}));
}

// The callback's result decides what happens: true means the panel has taken over and the stack
// stays as it is, false means the route becomes an ordinary page. The navigating call succeeds
// either way.
TEST(AppRouter, APanelRouteOpensItsPanelInsteadOfAPageUnlessItDeclines)
{
    AppEventBus bus;
    AppRouter router{bus};
    bool panelOpens = true;
    int opened = 0;
    router.setPanelRoute(QStringLiteral("nowPlaying"), [&] {
        ++opened;
        return panelOpens;
    });
    ASSERT_TRUE(router.push(QStringLiteral("/downloads")));
    EXPECT_TRUE(router.push(QStringLiteral("/now_playing")));
    EXPECT_TRUE(router.pushNamed(QStringLiteral("nowPlaying")));
    // Even go() leaves the stack alone when the panel opens; otherwise "/downloads" would be
    // replaced behind the panel.
    EXPECT_TRUE(router.go(QStringLiteral("/now_playing")));
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(router.currentLocation(), "/downloads");
    EXPECT_TRUE(router.push(QStringLiteral("/settings")));
    // Still three: the callback belongs to its own route and is not asked about others.
    EXPECT_EQ(opened, 3);

    panelOpens = false; // the TV page is a page of its own
    ASSERT_TRUE(router.push(QStringLiteral("/now_playing")));
    EXPECT_EQ(router.currentName(), "nowPlaying");
}

// Six calls give six events, but not one each: the second pop finds only the root and publishes
// nothing, while go() publishes two, the removal of albums and the push of genres.
TEST(AppRouter, PublishesEveryChangeWithTheOtherRouteInvolved)
{
    AppEventBus bus;
    // Listens before the router exists. The expected list starts with downloads, so the root entry
    // the router begins with is not announced.
    RouteEvents events{bus};
    AppRouter router{bus};
    router.push(QStringLiteral("/downloads"));
    router.replace(QStringLiteral("/radio"));
    router.pop();
    router.pop();
    router.push(QStringLiteral("/albums"));
    router.go(QStringLiteral("/genres"));
    const auto published = events.take();
    const RouteSettings root{"/", "/"};
    struct Expected {
        RouteChangedType type;
        RouteSettings route;
        // The route underneath for a push, pop or removal, and the replaced route for a replace.
        std::optional<RouteSettings> other;
    };
    const std::vector<Expected> expected{
        {RouteChangedType::didPush, {"downloads", "/downloads"}, root},
        {RouteChangedType::didReplace, {"radio", "/radio"}, RouteSettings{"downloads", "/downloads"}},
        {RouteChangedType::didPop, {"radio", "/radio"}, root},
        {RouteChangedType::didPush, {"albums", "/albums"}, root},
        {RouteChangedType::didRemove, {"albums", "/albums"}, root},
        {RouteChangedType::didPush, {"genres", "/genres"}, root},
    };
    // Must stop here on a difference, since the loop below indexes both lists by the same number.
    ASSERT_EQ(published.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(published[i].type, expected[i].type) << i;
        EXPECT_EQ(published[i].route, expected[i].route) << i;
        EXPECT_EQ(published[i].previousRoute, expected[i].other) << i;
    }
}

// Flags compare the whole text with "true", case included: "TRUE" gives false. A missing text
// reads as empty, and an empty map equals a default record.
TEST(RouteArguments, SongListFlagsAreTrueOnlyForTheExactText)
{
    EXPECT_EQ(pageInfoFromMap({}), SongListPageInfo{});
    const SongListPageInfo info = pageInfoFromMap({{"type", "playlist"},
                                                   {"pageTitle", "Mix"},
                                                   {"id", "9"},
                                                   {"isSmartPlaylist", "TRUE"},
                                                   {"playlistVisible", "true"}});
    EXPECT_EQ(info.type, "playlist");
    EXPECT_EQ(info.pageTitle, "Mix");
    EXPECT_EQ(info.pageSubTitle, "");
    EXPECT_FALSE(info.isSmartPlaylist);
    EXPECT_TRUE(info.playlistVisible);
}

// Separates a missing value from an empty one. Numbers that cannot be read and absent optional
// fields give none, while the album count falls back to 0 and the index type to "#".
TEST(RouteArguments, ArtistQueryAppliesEachDefault)
{
    const ArtistQuery empty = artistFromQuery({});
    EXPECT_EQ(empty.rowId, "");
    EXPECT_EQ(empty.artist.albumCount, 0);
    EXPECT_EQ(empty.artist.indexType, "#");
    EXPECT_FALSE(empty.artist.songCount);
    EXPECT_FALSE(empty.artist.biography);
    EXPECT_FALSE(empty.artist.playDate);

    // song_count holds a single space, which is no number and so gives none rather than 0.
    const ArtistQuery full = artistFromQuery({{"_id", "r1"},
                                              {"name", "A"},
                                              {"album_count", "3"},
                                              {"song_count", " "},
                                              {"rating", "4"},
                                              {"size", "12.5"},
                                              {"biography", ""},
                                              {"index_type", "A"},
                                              {"starred", "2024-03-10T08:00:00Z"}});
    EXPECT_EQ(full.rowId, "r1");
    EXPECT_EQ(full.artist.albumCount, 3);
    EXPECT_FALSE(full.artist.songCount);
    EXPECT_EQ(full.artist.rating, 4);
    EXPECT_EQ(full.artist.size, 12.5);
    // The key was present but empty, so the biography is an empty text; in the empty query above
    // it is none.
    EXPECT_EQ(full.artist.biography, QString());
    EXPECT_EQ(full.artist.indexType, "A");
    ASSERT_TRUE(full.artist.starred);
    // Compared in UTC, so the check does not depend on the time zone of the machine.
    EXPECT_EQ(full.artist.starred->toUTC(), QDateTime(QDate(2024, 3, 10), QTime(8, 0), Qt::UTC));
}

TEST(RouteArguments, ExtraReadersApplyTheirDefaults)
{
    EXPECT_EQ(lyricsSearchArgsFromMap({}), LyricsSearchTarget{});
    EXPECT_EQ(lyricsSearchArgsFromMap(QVariantMap{{"title", "T"}, {"path", "/a.flac"}}).path, "/a.flac");

    // The ids travel as one text joined by commas. Without the key the list is none, which a
    // caller can tell from an empty list.
    EXPECT_EQ(duplicateDetailArgs(QVariantMap{{"songIds", "a,b,c"}}).songIds, (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(duplicateDetailArgs(QVariantMap{{"albumText", "X"}}).songIds);

    // The second argument, the route's extra value, is empty here and reads as the JSON text "{}",
    // so later parsing still finds an object.
    const DataTransferArgs transfer = dataTransferArgs({{"isSender", "true"}, {"targetName", "Mac"}}, {});
    EXPECT_TRUE(transfer.isSender);
    EXPECT_EQ(transfer.targetUrl, "");
    EXPECT_EQ(transfer.extraText, "{}");

    // An empty albumId counts as none, like a missing one.
    const SelectArtistArgs select = selectArtistArgs({{"songId", "1"}, {"albumId", ""}, {"onlyLoadAlbumArtist", "True"}});
    EXPECT_EQ(select.songId, "1");
    EXPECT_FALSE(select.albumId);
    EXPECT_EQ(select.onlyLoadAlbumArtist, false) << "only \"true\" is true";
    // Empty is none (both lists), not false (track artists only).
    for (const auto& [text, expected] : {std::pair<const char*, std::optional<bool>>{"", std::nullopt},
                                         {"false", false}, {"true", true}})
        EXPECT_EQ(selectArtistArgs({{"onlyLoadAlbumArtist", text}}).onlyLoadAlbumArtist, expected) << text;
}
