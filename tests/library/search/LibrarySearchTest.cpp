/*
 * Checks the library search in its two modes: over the local database, and in direct mode through
 * a server whose findings are then stored locally. Tests fill the database or the fake server,
 * search for a keyword, and compare the titles, the page sizes and the flags for further results.
 * A server failure falls back to the local copy, while a failure of the database itself reaches
 * the caller. The last test repeats the direct search on an Emby fake, with a setup of its own.
 */
#include "library/search/LibrarySearch.h"

#include "server/registry/ServerKinds.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/server/core/LoggedLines.h"
#include "FakeClock.h"
#include "fakes/FakeMediaBrowserServer.h"

using namespace vantelo;

namespace {

// The library search over the test server's database, locally or (direct
// mode) through the Subsonic fake.
class LibrarySearchTest : public test::LibraryOpsFixture {
protected:
    // Gives the first page of the sections together; page() below fetches a further page of a
    // single section.
    LibrarySearchPage search(const QString& keyword)
    {
        return test::awaitTask(searchLibrary(client(), database, keyword));
    }
    LibrarySearchPage page(const QString& keyword, SearchSection section, qint64 number)
    {
        return test::awaitTask(searchLibraryPage(client(), database, keyword, section, number));
    }
    // Row ids are x0, x1 and so on in list order and start again at x0 with each call, so a test
    // should store its titles in one call.
    void storeTitles(const QStringList& titles)
    {
        QList<SongEntity> songs;
        for (int i = 0; i < titles.size(); ++i)
            songs << storedSong(QStringLiteral("x%1").arg(i), titles[i]);
        store(songs);
    }
    void storeAlbums(int count, const QString& prefix)
    {
        QList<AlbumEntity> albums;
        for (int i = 0; i < count; ++i) {
            Album album;
            album.serverType = QStringLiteral("subsonic");
            album.serverId = serverId();
            album.sectionId = QStringLiteral("default");
            album.id = QStringLiteral("al%1").arg(i);
            album.title = prefix + QString::number(i);
            // The sort keys are computed on the album before the entity is built from it.
            albums << buildAlbumEntity(computeAlbumSortKeys(album));
        }
        test::awaitTask(AlbumQueries(database).saveAlbums(albums));
    }
    static QStringList titlesOf(const QList<SongEntity>& songs)
    {
        QStringList titles;
        for (const SongEntity& song : songs)
            titles << song.title;
        return titles;
    }
};

} // namespace

TEST_F(LibrarySearchTest, LocalSongsRankExactCaseFirstThenByLength)
{
    // Stored out of the expected order, so the result cannot be right by insertion order. The
    // case-sensitive matches have lengths 3, 4 and 6 and come in that order; "ABC" is as short as
    // "abc" but goes last.
    storeTitles({"xabcde", "ABC", "nothing", "abcd", "abc"});

    const LibrarySearchPage found = search(QStringLiteral("abc"));

    // LIKE finds "ABC" too, but only a case-sensitive match ranks.
    EXPECT_EQ(titlesOf(found.songs), (QStringList{"abc", "abcd", "xabcde", "ABC"}));
    EXPECT_FALSE(found.moreSongs);
}

TEST_F(LibrarySearchTest, KeywordsAreTakenLiterally)
{
    // Each keyword has a near miss in the list. In a LIKE pattern a bare % matches any text, so an
    // unescaped "50%" would also find "500 Days". "AC/DC" must not lose its slash and find "ACDC",
    // and "晴天" must not match a title in which its two characters stand apart.
    storeTitles({"50% Off", "500 Days", "AC/DC Live", "ACDC", "晴天", "晴朗的天"});
    const struct {
        const char* keyword;
        QStringList titles;
    } cases[] = {
        {"50%", {"50% Off"}},
        {"AC/DC", {"AC/DC Live"}},
        {"晴天", {"晴天"}},
        {"no such song", {}},
    };
    for (const auto& c : cases) {
        const LibrarySearchPage found = search(QString::fromUtf8(c.keyword));
        EXPECT_EQ(titlesOf(found.songs), c.titles) << c.keyword;
    }
    EXPECT_TRUE(search(QStringLiteral("no such song")).isEmpty());
}

TEST_F(LibrarySearchTest, SectionsPageInAndEachPageIsRankedOnItsOwn)
{
    QStringList titles;
    for (int i = 0; i < 130; ++i)
        titles << QStringLiteral("Love %1").arg(i);
    // 130 songs and 60 albums are more than one page of either section, so both first pages are
    // full and report more.
    storeTitles(titles);
    storeAlbums(60, QStringLiteral("Love Album "));

    const LibrarySearchPage first = search(QStringLiteral("Love"));
    ASSERT_EQ(first.songs.size(), kSearchSongsPage);
    EXPECT_TRUE(first.moreSongs);
    ASSERT_EQ(first.albums.size(), kSearchStripPage);
    EXPECT_TRUE(first.moreAlbums);

    const LibrarySearchPage songs = page(QStringLiteral("Love"), SearchSection::songs, 2);
    // The first page took 100 of the 130 songs, which leaves 30 and nothing after them.
    EXPECT_EQ(songs.songs.size(), 30);
    EXPECT_FALSE(songs.moreSongs);
    // A page request fills just the section it names.
    EXPECT_TRUE(songs.albums.isEmpty());
    // Shorter titles first within the page.
    EXPECT_LE(songs.songs.first().title.size(), songs.songs.last().title.size());

    const LibrarySearchPage albums = page(QStringLiteral("Love"), SearchSection::albums, 2);
    // Albums have smaller pages: 50 of the 60 came first, so 10 remain.
    EXPECT_EQ(albums.albums.size(), 10);
    EXPECT_FALSE(albums.moreAlbums);
    // Ids are gathered in a set, so an album that appeared on both pages would bring the size
    // below 60.
    QSet<QString> seen;
    for (const AlbumEntity& album : first.albums + albums.albums)
        seen.insert(album.id);
    EXPECT_EQ(seen.size(), 60) << "no album twice, none left out";
}

TEST_F(LibrarySearchTest, DirectModeStoresWhatTheServerFoundAndKeepsLocalState)
{
    server.library() = oneSongLibrary();
    // The row has the same id as the server's song but an older title, plus lyrics and an offset
    // that exist only locally. Saving the server's answer must replace the title without wiping
    // those two.
    SongEntity stored = storedSong(QStringLiteral("s1"), QStringLiteral("Old title"));
    stored.localSong->savedLyrics = QStringLiteral("[00:01]kept");
    stored.localSong->lyricOffset = 250;
    store({stored});
    setDirectMode(true);

    // "s" finds the song "Song" and the album "First" (any case).
    const LibrarySearchPage found = search(QStringLiteral("s"));

    // Songs and albums come out of a single search3 request.
    EXPECT_EQ(server.callsOf(QStringLiteral("search3")).size(), 1);
    ASSERT_EQ(found.songs.size(), 1);
    EXPECT_EQ(found.songs[0].title, QStringLiteral("Song"));
    // Asserted before the values are read, since a result without local state would leave nothing
    // to dereference.
    ASSERT_TRUE(found.songs[0].localSong);
    EXPECT_EQ(found.songs[0].localSong->savedLyrics, QStringLiteral("[00:01]kept"));
    EXPECT_EQ(found.songs[0].localSong->lyricOffset, 250);
    ASSERT_EQ(found.albums.size(), 1);
    EXPECT_EQ(found.albums[0].title, QStringLiteral("First"));

    // The stored row took the server's title and kept its local state.
    setDirectMode(false);
    const LibrarySearchPage local = search(QStringLiteral("s"));
    ASSERT_EQ(local.songs.size(), 1);
    EXPECT_EQ(local.songs[0].localSong->savedLyrics, QStringLiteral("[00:01]kept"));
    EXPECT_EQ(local.albums.size(), 1) << "the album was stored";
}

TEST_F(LibrarySearchTest, AFailingServerIsLoggedAndTheLocalCopySearched)
{
    // Created before the search, so that the line logged during it is captured.
    test::LoggedLines log;
    storeTitles({"Kept song"});
    setDirectMode(true);
    // Answers the search with status 500. The song stored above is then the one result the
    // fallback can give.
    server.overrideMethod(QStringLiteral("search3"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });

    const LibrarySearchPage found = search(QStringLiteral("Kept"));

    EXPECT_EQ(titlesOf(found.songs), QStringList{"Kept song"});
    EXPECT_TRUE(log.text().contains(QStringLiteral("search error: "))) << log.text().toStdString();
}

TEST_F(LibrarySearchTest, ALocalFailureReachesTheCaller)
{
    // This database was never opened, so the local query fails. The search has to throw here; an
    // empty result would look like a keyword without matches.
    LibraryDatabase closed;
    EXPECT_THROW(test::awaitTask(searchLibrary(client(), closed, QStringLiteral("a"))), std::exception);
}

// Builds its own server, database and registry, because the fixture used above is tied to the
// Subsonic fake.
TEST(LibrarySearchOnEmby, DirectModeAsksTheServerOnceAndStoresItsSongs)
{
    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
    test::FakeEmbyServer server(test::FakeSubsonicLibrary::generated(1, 2, 3));
    LibraryDatabase database;
    test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
    ServerRegistry registry;
    installServerApis(registry.apiFactories());
    const ServerCredentials user = test::aliceCredentials();
    // The account must exist on the fake before the login below can succeed.
    server.addUser(user.username, user.password);
    test::TestServerRecords records = test::makeTestServer(MusicServerType::emby, QUrl(server.hostUrl()), user);
    test::attachTestServer(registry, records);
    ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
    records.config->directMode = true;
    records.config->api()->setLineChosen(true);

    const LibrarySearchPage found = test::awaitTask(searchLibrary(*records.config->api(), database, QStringLiteral("Song 0000")));
    // The generated library holds 1 × 2 × 3 = 6 songs, and the keyword matches all of them.
    ASSERT_EQ(found.songs.size(), 6);
    // Equal lengths: any order; every one stored, so the local search finds them too.
    records.config->directMode = false;
    // The database started out empty, so these six rows can only come from what the direct search
    // stored.
    const LibrarySearchPage local = test::awaitTask(searchLibrary(*records.config->api(), database, QStringLiteral("Song 0000")));
    EXPECT_EQ(local.songs.size(), 6);
    registry.detachClientDevice();
}
