/*
 * Checks how the Subsonic client behaves while no line has been chosen yet. One test runs the
 * operations in turn on the same client and reads the server's request count only at the end, so
 * one stray request from any of them fails it. The other covers what has to work without a line:
 * the status query, the address builders and the check of the host. Both use the api and server
 * members that come with the base fixture.
 */
#include "SubsonicFixture.h"
#include "server/clients/UnimplementedOperationError.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

class SubsonicWithoutLineTest : public SubsonicClientTest {};

} // namespace

// Before a login chose the line, every operation that would send a request
// answers its empty result at once and the server hears nothing.
TEST_F(SubsonicWithoutLineTest, OperationsSendNothingBeforeTheLineIsChosen)
{
    // An ASSERT, because with a line already chosen the empty results below would prove nothing.
    ASSERT_FALSE(api->lineChosen());
    // The empty page still repeats the page and page size of the query, here 3 and 7, while the
    // total stays unset: unknown is not the same as zero.
    const auto songs = awaitTask(api->getSongs(SongsQuery{.pageSize = 7, .page = 3}));
    EXPECT_TRUE(songs.items.isEmpty());
    EXPECT_EQ(songs.page, 3);
    EXPECT_EQ(songs.pageSize, 7);
    EXPECT_FALSE(songs.total.has_value());
    EXPECT_TRUE(awaitTask(api->getSongs(SongsQuery{.random = true})).items.isEmpty());
    EXPECT_TRUE(awaitTask(api->getSongs(SongsQuery{.genreId = QStringLiteral("Rock")})).items.isEmpty());
    EXPECT_TRUE(awaitTask(api->getAlbums(AlbumsQuery{.pageSize = 5})).items.isEmpty());
    EXPECT_TRUE(awaitTask(api->getArtists(ArtistsQuery{})).items.isEmpty());
    EXPECT_TRUE(awaitTask(api->getAlbumArtists(ArtistsQuery{})).items.isEmpty());
    EXPECT_TRUE(awaitTask(api->getPlaylists(20)).items.isEmpty());
    // Lookups of a single item answer with no value, where the list operations answer with an
    // empty page.
    EXPECT_FALSE(awaitTask(api->getPlaylist(QStringLiteral("p1"))).has_value());
    EXPECT_TRUE(awaitTask(api->getPlaylistSongs(PlaylistSongsQuery{.playlistId = QStringLiteral("p1")})).items.isEmpty());
    EXPECT_FALSE(awaitTask(api->getAlbum(QStringLiteral("al1"))).has_value());
    EXPECT_TRUE(awaitTask(api->getAlbumSongs(QStringLiteral("al1"), 20)).items.isEmpty());
    EXPECT_FALSE(awaitTask(api->getArtist(QStringLiteral("ar1"))).has_value());
    EXPECT_FALSE(awaitTask(api->getSong(QStringLiteral("s1"))).has_value());
    EXPECT_TRUE(awaitTask(api->getGenres()).isEmpty());
    EXPECT_EQ(awaitTask(api->search(SearchQuery{.keyword = QStringLiteral("a")})), SearchResult());
    EXPECT_TRUE(awaitTask(api->getSimilarSongs(QStringLiteral("s1"), 5)).isEmpty());
    EXPECT_TRUE(awaitTask(api->getLyrics(Song{})).isEmpty());
    // Gives no result to compare, so only the request count further down covers it.
    awaitTask(api->scrobble(ScrobbleReport{}));
    // Operations that change something answer false here, so a caller does not take the change as
    // stored.
    EXPECT_FALSE(awaitTask(api->setRating(ItemTarget{ItemId(QStringLiteral("s1"))}, 3)));
    EXPECT_FALSE(awaitTask(api->star(ItemTarget{ItemId(QStringLiteral("s1"))})));
    EXPECT_FALSE(awaitTask(api->unstar(ItemTarget{ItemId(QStringLiteral("s1"))})));
    EXPECT_FALSE(awaitTask(api->createPlaylist(QStringLiteral("New"), {})).has_value());
    EXPECT_FALSE(awaitTask(api->updatePlaylist(PlaylistUpdate{QStringLiteral("p1"), QStringLiteral("Renamed")})));
    EXPECT_FALSE(awaitTask(api->deletePlaylist(QStringLiteral("p1"))));
    EXPECT_FALSE(awaitTask(api->deleteItems({QStringLiteral("s1")})));
    // Each call above was awaited to its end, so the count includes whatever they would have sent.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(api->lastSession.has_value());

    // Folders are not offered by this client at all.
    EXPECT_THROW(awaitTask(api->getFolder(FolderQuery{})), UnimplementedOperationError);
}

// The status query and the address builders do not wait for the line.
TEST_F(SubsonicWithoutLineTest, StatusAndAddressesWorkBeforeTheLineIsChosen)
{
    // A filled scan status shows that the query got a real answer. The next line makes sure that
    // asking did not choose a line on the side.
    EXPECT_TRUE(awaitTask(api->getServerStatus()).scanStatus.has_value());
    EXPECT_FALSE(api->lineChosen());
    EXPECT_FALSE(api->streamUrl(StreamRequest{ItemId(QStringLiteral("s1"))}).isEmpty());
    EXPECT_TRUE(api->coverArtUrl(CoverArtRequest{ItemId(QStringLiteral("al1"))}).has_value());
    EXPECT_EQ(api->currentSectionId(), QStringLiteral("default"));
    EXPECT_EQ(api->hostCheckRequest().path, QStringLiteral("rest/ping"));
}
