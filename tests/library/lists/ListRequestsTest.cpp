/*
 * Requests lists of songs, albums and artists and checks whether the server or the local database
 * answers. In local mode the database is read; direct mode or forceRemote asks the server first
 * and stores its answer, so later local reads find it. When the server fails or no line is chosen,
 * the local rows are used, except for genre lists. Mode and line are set on the client and hold
 * for the calls that follow, and the requests counted by the fake server show which way a call
 * went.
 */
#include "library/lists/ListRequests.h"

#include "store/db/DatabaseError.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/library/support/PagingStubApi.h"
#include "tests/server/core/LoggedLines.h"

using namespace vantelo;

namespace {

// 600 songs on the server: 2 artists, 3 albums each, 100 songs an album.
class ListRequestsTest : public test::LibraryOpsFixture {
protected:
    ListRequestsTest() : LibraryOpsFixture(test::FakeSubsonicLibrary::generated(2, 3, 100)) {}

    PagedResult<SongEntity> songs(SongsRequest request)
    {
        return test::awaitTask(songsExt(client(), database, std::move(request)));
    }
    // A count of 0 asks for the whole list. Direct mode is not part of the request; it is set
    // beforehand.
    SongsRequest request(int count, ListFilters filters = {}) const
    {
        SongsRequest r;
        r.count = count;
        r.filters = std::move(filters);
        return r;
    }
    // Song lists are fetched through search3, so this counts the pages asked for, not album or
    // artist calls.
    qsizetype searches() const { return server.callsOf(QStringLiteral("search3")).size(); }
};

TEST_F(ListRequestsTest, FailingServerIsAnsweredFromTheLocalCopyAndLogged)
{
    test::LoggedLines log;
    store({storedSong(QStringLiteral("x1"), QStringLiteral("Kept"))});
    setDirectMode(true);
    server.overrideMethod(QStringLiteral("search3"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });

    const PagedResult<SongEntity> page = songs(request(100));

    // One call only: a failed search is not tried again before the local copy answers.
    EXPECT_EQ(searches(), 1);
    EXPECT_EQ(idsOf(page.items), QStringList{QStringLiteral("x1")});
    EXPECT_TRUE(log.text().contains(QStringLiteral("songs error: "))) << log.text().toStdString();
}

TEST_F(ListRequestsTest, LocalFailureReachesTheCaller)
{
    // The database is never opened. The local copy is the last source to turn to, so its error is
    // passed on instead of becoming an empty list.
    LibraryDatabase closed;
    SongsRequest r = request(10);
    EXPECT_THROW(test::awaitTask(songsExt(client(), closed, std::move(r))), std::exception);
}

TEST_F(ListRequestsTest, WithoutAChosenLineNothingIsSentAndStoredRowsStay)
{
    store({storedSong(QStringLiteral("x1"), QStringLiteral("One")), storedSong(QStringLiteral("x2"), QStringLiteral("Two"))});
    setDirectMode(true);
    // Direct mode alone is not enough to send a request. With no line chosen the local rows
    // answer, and their number gives the total.
    client().setLineChosen(false);

    const PagedResult<SongEntity> page = songs(request(100));

    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.total, 2);
}

TEST_F(ListRequestsTest, LocalModeNeverAsksTheServerButForcedRequestsDo)
{
    // Nothing has been stored yet, so local mode gives an empty list although the server has 600
    // songs.
    EXPECT_TRUE(songs(request(10)).items.isEmpty());
    EXPECT_EQ(server.requestCount(), 0);

    SongsRequest forced = request(10);
    // Forcing holds for this one request. The next one asks for 100 and gets the 10 stored songs,
    // which shows that it read the database again.
    forced.forceRemote = true;
    const PagedResult<SongEntity> page = songs(std::move(forced));
    EXPECT_EQ(page.items.size(), 10);
    // What the server answered is stored, with a local state for each song.
    const PagedResult<SongEntity> local = songs(request(100));
    EXPECT_EQ(local.items.size(), 10);
    for (const SongEntity& song : local.items)
        EXPECT_TRUE(song.localSong.has_value()) << song.id.toStdString();
}

TEST_F(ListRequestsTest, AllSongsAreReadInPagesUntilAShortPage)
{
    setDirectMode(true);
    const PagedResult<SongEntity> all = songs(request(0));
    EXPECT_EQ(all.items.size(), 600);
    EXPECT_EQ(searches(), 3); // 250, 250, then 100: short, the end
    // Pages that overlapped could still add up to 600 songs, but the set of their ids would then
    // be smaller.
    const QStringList ids = idsOf(all.items);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 600);
}

TEST_F(ListRequestsTest, NeverPlayedSongsAreCollectedUpToTheCount)
{
    // Every song but each fourth one has been played.
    for (qsizetype i = 0; i < server.library().songs.size(); ++i)
        server.library().songs[i].playCount = i % 4 == 0 ? 0 : 3;
    setDirectMode(true);

    // The thirtieth unplayed song has index 116 in library order. One search is enough only
    // because its page is larger than the count asked: 30 songs in that order would hold just 8
    // unplayed ones.
    const PagedResult<SongEntity> page = songs(request(30, {ListFilter{FilterType::notPlayed, true}}));
    EXPECT_EQ(page.items.size(), 30);
    for (const SongEntity& song : page.items)
        EXPECT_EQ(song.playCount, 0) << song.id.toStdString();
    EXPECT_EQ(searches(), 1);

    // Fewer unplayed songs than asked: every page is read, all of them answered.
    const PagedResult<SongEntity> few = songs(request(400, {ListFilter{FilterType::notPlayed, true}}));
    // A quarter of 600 songs is 150, below the 400 asked for, so the listing ends with the
    // server's songs and not with the count.
    EXPECT_EQ(few.items.size(), 150);
}

TEST_F(ListRequestsTest, AServerRepeatingItsPageEndsTheListing)
{
    test::PagingStubApi looping(600);
    looping.repeatFirstPage = true;
    // Without a total, and with full pages that keep coming, neither the number of songs nor a
    // short page can end the loop. Seeing the same page again has to.
    looping.withTotal = false;
    SongsRequest all = request(0);
    const PagedResult<SongEntity> page = test::awaitTask(songsExt(looping, database, std::move(all)));
    EXPECT_EQ(looping.pagesAsked.size(), 2);
    EXPECT_EQ(page.items.size(), 250); // the repeated page is not taken twice
}

TEST_F(ListRequestsTest, AlbumsAndArtistsFromTheServerAreStoredForLocalReads)
{
    setDirectMode(true);
    AlbumsRequest albums;
    // Four of the six albums are fetched. The local read below asks for up to 10 and gets 4, so it
    // shows what was stored and not what the server has.
    albums.pageSize = 4;
    const PagedResult<AlbumEntity> remote = test::awaitTask(albumsExt(client(), database, albums));
    EXPECT_EQ(remote.items.size(), 4);
    const QList<ArtistEntity> artists = test::awaitTask(artistsExt(client(), database, {}));
    EXPECT_EQ(artists.size(), 2);

    setDirectMode(false);
    // Earlier calls are cleared so that the count of 0 at the end covers the local reads alone.
    server.clearRequests();
    AlbumsRequest local;
    local.pageSize = 10;
    EXPECT_EQ(test::awaitTask(albumsExt(client(), database, local)).items.size(), 4);
    EXPECT_EQ(test::awaitTask(artistsExt(client(), database, {})).size(), 2);
    EXPECT_EQ(server.requestCount(), 0);
}

// The local copy keeps no genres: a genre's lists read locally must not show
// the whole library in its place.
TEST_F(ListRequestsTest, AGenreIsListedOnlyByTheServer)
{
    // al2 is the one album given this genre, so a listing that ignored the filter would show more
    // albums.
    server.library().album(QStringLiteral("al2"))->genre = QStringLiteral("Jazz");
    store({storedSong(QStringLiteral("x1"), QStringLiteral("Unrelated"))});
    const ListFilters jazz{ListFilter{FilterType::genre, QStringLiteral("Jazz")}};
    AlbumsRequest genreAlbums;
    genreAlbums.filters = jazz;
    genreAlbums.sorts = {SortType::nameAsc};
    // The client is in local mode here, so the request has to be forced to reach the server.
    genreAlbums.forceRemote = true;

    const PagedResult<AlbumEntity> remote = test::awaitTask(albumsExt(client(), database, genreAlbums));
    ASSERT_EQ(remote.items.size(), 1);
    EXPECT_EQ(remote.items.first().id, QStringLiteral("al2"));

    // By now x1 and al2 are both stored, so an empty answer shows that the genre filter is not
    // dropped when the server cannot be asked.
    client().setLineChosen(false);
    EXPECT_TRUE(test::awaitTask(albumsExt(client(), database, genreAlbums)).items.isEmpty());
    EXPECT_TRUE(test::awaitTask(artistsExt(client(), database, jazz, true)).isEmpty());
    // This request is not forced and takes the local path from the start; it must come back empty
    // as well, with a total of 0.
    const PagedResult<SongEntity> songsOfGenre = songs(request(100, jazz));
    EXPECT_TRUE(songsOfGenre.items.isEmpty());
    EXPECT_EQ(songsOfGenre.total, 0);
    EXPECT_FALSE(songs(request(100)).items.isEmpty()) << "other lists still read the local copy";
}

} // namespace
