/*
 * Opens sidebar entries through openLibraryEntry() and reads the outcome from the router: how deep
 * the stack is, which page is on top and which query parameters it was given. The fixture starts
 * with the albums page above "/", so a pushed page, a replaced stack and an ignored entry can be
 * told apart by depth. Titles and the age of a playlist depend on the process-wide language and on
 * the clock, and both are pinned before a page is opened.
 */
#include "ui/shell/sidebar/LibraryEntryOpener.h"

#include "core/bus/AppEventBus.h"
#include "core/text/Localization.h"
#include "ui/router/AppRouter.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

using namespace vantelo;
using enum AppMenuType;

namespace {

// Left without a playlist, a playlistItem entry has nothing to open, a case the header test relies
// on.
SidebarEntry entryOf(AppMenuType type, std::optional<Playlist> playlist = std::nullopt)
{
    SidebarEntry entry;
    entry.type = type;
    entry.playlist = std::move(playlist);
    return entry;
}

// The space and ampersands in id and name would cut or split a query string that is not escaped.
// No rules are set, so the playlist is not a smart one until a test adds them.
Playlist roadTrip(const QDateTime& created)
{
    Playlist playlist;
    playlist.type = QStringLiteral("subsonic");
    playlist.itemId = QStringLiteral("p 1&x");
    playlist.name = QStringLiteral("Road & trip");
    playlist.createTime = created;
    playlist.isPublic = false;
    playlist.comment = QStringLiteral("for the car");
    return playlist;
}

// The system's preferred locales are fixed to en-US as well, so that AppLanguage::system does not
// depend on the machine the tests run on. Both sources are set before refresh(), which then works
// with the new pair.
void useLanguage(AppLanguage language)
{
    Localization::instance().setPreferredLocalesSource(
        [] { return QList<LocaleId>{LocaleId::parse(QStringLiteral("en-US"))}; });
    // Captured by value, because the source is kept and asked after this call has returned.
    Localization::instance().setLanguageSource([language] { return language; });
    Localization::instance().refresh();
}

class LibraryEntryOpenerTest : public ::testing::Test {
protected:
    LibraryEntryOpenerTest()
    {
        useLanguage(AppLanguage::en);
        // With the clock held at now, a playlist created at now.addDays(-2) reads "2 days ago" on
        // whatever day the tests run.
        clock->setNow(now);
        router.push(QStringLiteral("/albums"));
    }
    // Localization is a singleton, so the language would otherwise stay English for later tests in
    // the process.
    ~LibraryEntryOpenerTest() override { useLanguage(AppLanguage::system); }

    const RouteEntry& top() const { return router.stack().back(); }
    // An absent parameter reads as an empty string, the same as one present without a value.
    QString query(const char* key) const { return top().match.queryParameters.value(QString::fromLatin1(key)); }

    const QDateTime now{QDate(2026, 12, 14), QTime(10, 0), Qt::UTC};
    test::ScopedFakeClock clock;
    AppEventBus bus;
    // Must stay below bus, which it is built with: members are built in declaration order and
    // destroyed in reverse.
    AppRouter router{bus};
};

} // namespace

// Every entry but "home" pushes its page above the one shown, with the
// list's descriptor in full for the song lists.
TEST_F(LibraryEntryOpenerTest, EachEntryPushesItsPage)
{
    struct Case {
        AppMenuType type;
        const char* name;
        const char* listType;  // "" for pages that are no song list
        const char* title;
    };
    // Songs, folders, favorites and local songs share the "songs" page and are told apart by the
    // list type and title alone.
    const Case cases[] = {
        {songs, "songs", "all_music", "Songs"},
        {albums, "albums", "", ""},
        {artists, "artists", "", ""},
        {albumArtists, "albumArtists", "", ""},
        {folders, "songs", "folder", "Root folder"},
        {genres, "genres", "", ""},
        {favorites, "songs", "starred_music", "Favorite Songs"},
        {localSongs, "songs", "local_music", "Local"},
        {downloadManage, "downloads", "", ""},
        {radio, "radio", "", ""},
    };
    for (const Case& c : cases) {
        // Brings the stack back to "/" and the albums, so the depth of 3 holds for each case and
        // does not grow along the table.
        router.go(QStringLiteral("/albums"));
        openLibraryEntry(entryOf(c.type), router, MusicServerType::navidrome);
        ASSERT_EQ(router.stack().size(), 3u) << c.name << ": pushed above \"/\" and the albums";
        EXPECT_EQ(router.currentName(), QString::fromLatin1(c.name));
        if (!*c.listType) {
            EXPECT_TRUE(top().match.queryParameters.isEmpty()) << c.name;
            continue;
        }
        // The whole parameter map is compared, so a parameter too many fails just like a missing
        // one.
        const SongListPageInfo expected{QString::fromLatin1(c.listType), QString(), QString::fromLatin1(c.title)};
        EXPECT_EQ(top().match.queryParameters, songListPageArgs(expected)) << c.name;
    }
}

TEST_F(LibraryEntryOpenerTest, HomeReplacesTheStackAndHeadersOpenNothing)
{
    openLibraryEntry(entryOf(home), router, MusicServerType::subsonic);
    ASSERT_EQ(router.stack().size(), 1u);
    EXPECT_EQ(router.currentLocation(), "/");

    router.push(QStringLiteral("/albums"));
    // Section headers and playlist groups: the stack keeps its two pages and the location stays
    // where it was.
    for (AppMenuType type : {library, personal, allPlaylists, myPlaylists}) {
        openLibraryEntry(entryOf(type), router, MusicServerType::subsonic);
        EXPECT_EQ(router.stack().size(), 2u) << static_cast<int>(type);
        EXPECT_EQ(router.currentLocation(), "/albums");
    }
    openLibraryEntry(entryOf(playlistItem), router, MusicServerType::subsonic);
    EXPECT_EQ(router.stack().size(), 2u) << "a playlist entry without its playlist";
}

TEST_F(LibraryEntryOpenerTest, PlaylistOpensItsListWithSubtitleFlagsAndComment)
{
    struct Case {
        MusicServerType server;
        bool smart;
        const char* subtitle;
        const char* isSmart;
    };
    // The creation line is there for Subsonic and Navidrome and empty for Audio Station. The smart
    // flag is expected for the playlist that gets rules.
    const Case cases[] = {
        {MusicServerType::subsonic, false, "Created at: 2 days ago", "false"},
        {MusicServerType::navidrome, true, "Created at: 2 days ago", "true"},
        {MusicServerType::audioStation, false, "", "false"},
    };
    for (const Case& c : cases) {
        // Leaves one page, so the opened list makes two.
        router.go(QStringLiteral("/"));
        Playlist playlist = roadTrip(now.addDays(-2));
        if (c.smart)
            playlist.rules = QStringLiteral("{\"all\":[]}");
        openLibraryEntry(entryOf(playlistItem, playlist), router, c.server);
        ASSERT_EQ(router.stack().size(), 2u);
        EXPECT_EQ(router.currentName(), "songs");
        EXPECT_EQ(query("type"), "song_list");
        EXPECT_EQ(query("id"), "p 1&x") << "the id survives the location intact";
        EXPECT_EQ(query("pageTitle"), "Road & trip");
        EXPECT_EQ(query("pageSubTitle"), QString::fromUtf8(c.subtitle)) << static_cast<int>(c.server);
        EXPECT_EQ(query("isSmartPlaylist"), QString::fromLatin1(c.isSmart));
        EXPECT_EQ(query("playlistVisible"), "false");
        EXPECT_EQ(query("playlistComment"), "for the car");
    }
}

TEST_F(LibraryEntryOpenerTest, TitlesFollowTheInterfaceLanguage)
{
    // Replaces the English set by the fixture. The pages pile up in this test, but query() reads
    // the top one, which is the page just opened.
    useLanguage(AppLanguage::zhCn);
    openLibraryEntry(entryOf(songs), router, MusicServerType::subsonic);
    EXPECT_EQ(query("pageTitle"), QStringLiteral("全部音乐"));
    openLibraryEntry(entryOf(folders), router, MusicServerType::subsonic);
    EXPECT_EQ(query("pageTitle"), QStringLiteral("根目录"));
    openLibraryEntry(entryOf(playlistItem, roadTrip(now.addDays(-2))), router, MusicServerType::subsonic);
    EXPECT_TRUE(query("pageSubTitle").startsWith(QStringLiteral("创建于 "))) << query("pageSubTitle").toStdString();
}
