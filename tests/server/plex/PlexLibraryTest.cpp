/*
 * Checks the library side of PlexApi against a fake Plex server: paging, sorting, status, single
 * items, search and playlists. Each test calls connect() first, which signs in, picks the server
 * and clears the request log, so the recorded calls are those of the test itself. The tests then
 * compare two things, what the client returns and which requests the server received. Playlist
 * edits are also checked in the fake's own library.
 */
#include "tests/server/plex/PlexFixture.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

class PlexLibrary : public PlexClientTest {
protected:
    // The library is built by a static function because it runs before the base class, and so the
    // object, is constructed.
    PlexLibrary() : PlexClientTest(libraryWithPlaylist()) {}

    static FakeSubsonicLibrary libraryWithPlaylist()
    {
        // Three artists with two albums of four songs each: 24 songs, 6 albums and 8 songs per
        // artist, the counts the tests below expect.
        FakeSubsonicLibrary library = FakeSubsonicLibrary::generated(3, 2, 4);
        // s2 appears twice, so an entry can't be told apart by its song id alone.
        library.addPlaylist(QStringLiteral("pl1"), QStringLiteral("Road"), {"s1", "s2", "s3", "s2"});
        library.artist(QStringLiteral("ar1"))->similarArtistIds = {QStringLiteral("ar3")};
        return library;
    }
};

} // namespace

TEST_F(PlexLibrary, SongPagesCarryTheTotalTheSortAndTheFilters)
{
    connect();
    SongsQuery query;
    // Asks for a page past the end first: page 2 of size 10 starts at item 10, while ar2 has 8
    // songs. The total must still be 8 though no items come back.
    query.page = 2;
    query.pageSize = 10;
    query.sorts = {SortCriterion{Sort::title, false}};
    query.artistId = QStringLiteral("ar2");
    const PagedResult<Song> page = awaitTask(api->getSongs(query));
    EXPECT_EQ(page.total, 8);
    EXPECT_TRUE(page.items.isEmpty()) << "8 songs of ar2 fit on the first page";

    query.page = 1;
    const PagedResult<Song> first = awaitTask(api->getSongs(query));
    ASSERT_EQ(first.items.size(), 8);
    EXPECT_EQ(first.items.first().sectionId, QStringLiteral("1"));
    EXPECT_EQ(first.items.first().serverId, records.config->id());
    // In the order they were sent: the first is the request for page 2, the last the one for page
    // 1.
    const auto lists = calls("GET", QStringLiteral("/library/sections/1/all"));
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(param(lists.last(), "type"), QStringLiteral("10"));
    EXPECT_EQ(param(lists.last(), "sort"), QStringLiteral("titleSort:asc"));
    EXPECT_EQ(param(lists.first(), "X-Plex-Container-Start"), QStringLiteral("10"));
    EXPECT_EQ(param(lists.first(), "X-Plex-Container-Size"), QStringLiteral("10"));
    EXPECT_FALSE(lists.first().query.hasQueryItem(QStringLiteral("X-Plex-Token"))) << "the token is a header";
    EXPECT_FALSE(lists.first().header("x-plex-token").isEmpty());
    EXPECT_FALSE(lists.first().header("accept").contains("json")) << lists.first().header("accept").toStdString();
    // Two song queries have run by now, so the second one used the sections the first had loaded.
    EXPECT_EQ(calls("GET", QStringLiteral("/library/sections")).size(), 1) << "the sections are loaded once";
}

TEST_F(PlexLibrary, AServerWithoutMusicAnswersEmptyPagesWithoutListing)
{
    // Set before connect(), so the client never sees a music section at any point of the sign-in.
    media.setMusicSection(false);
    connect();
    SongsQuery songs;
    songs.page = 3;
    const PagedResult<Song> page = awaitTask(api->getSongs(songs));
    EXPECT_TRUE(page.items.isEmpty());
    // The empty page still carries the page number that was asked for.
    EXPECT_EQ(page.page, 3);
    EXPECT_TRUE(awaitTask(api->getAlbums({})).items.isEmpty());
    EXPECT_TRUE(awaitTask(api->getArtists({})).items.isEmpty());
    EXPECT_TRUE(awaitTask(api->getGenres()).isEmpty());
    EXPECT_TRUE(calls("GET", QStringLiteral("/library/sections/2/all")).isEmpty());
    EXPECT_FALSE(records.config->selectedSectionKey) << "a movie section is never selected";
}

TEST_F(PlexLibrary, AlbumsOfSizeZeroAskForAThousand)
{
    connect();
    AlbumsQuery query;
    // Zero is not passed on as a container size; the request carries 1000 instead and starts at 0,
    // which brings all six albums in one page.
    query.pageSize = 0;
    const PagedResult<Album> albums = awaitTask(api->getAlbums(query));
    EXPECT_EQ(albums.items.size(), 6);
    const auto lists = calls("GET", QStringLiteral("/library/sections/1/all"));
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(param(lists.first(), "X-Plex-Container-Size"), QStringLiteral("1000"));
    EXPECT_EQ(param(lists.first(), "X-Plex-Container-Start"), QStringLiteral("0"));
}

TEST_F(PlexLibrary, StatusCountsTheSelectedSectionsSongs)
{
    connect();
    media.setSectionRefreshing(true);
    const MusicServerInfo info = awaitTask(api->getServerStatus());
    ASSERT_TRUE(info.scanStatus);
    // 3 artists × 2 albums × 4 songs.
    EXPECT_EQ(info.scanStatus->count, 24);
    EXPECT_TRUE(info.scanStatus->scanning);
    EXPECT_EQ(info.type, QStringLiteral("Plex Media Server"));
    EXPECT_EQ(info.serverVersion, QStringLiteral("1.40.0.7998"));
    // The status is returned and also kept in the server record, so both must be equal.
    EXPECT_EQ(records.config->info, info);
    ASSERT_TRUE(api->serverInfo());
    EXPECT_EQ(api->serverInfo()->machineIdentifier, media.machineIdentifier());
}

TEST_F(PlexLibrary, ItemsArtistsWithRelatedAndSearch)
{
    connect();
    const std::optional<Artist> artist = awaitTask(api->getArtist(QStringLiteral("ar1")));
    ASSERT_TRUE(artist);
    ASSERT_TRUE(artist->similarArtists);
    ASSERT_EQ(artist->similarArtists->size(), 1u);
    EXPECT_EQ(artist->similarArtists->front().itemId, QStringLiteral("ar3"));
    // The similar artists come with the artist's own request, asked for by this parameter.
    EXPECT_EQ(param(calls("GET", QStringLiteral("/library/metadata/ar1")).first(), "includeRelated"), QStringLiteral("1"));

    EXPECT_EQ(awaitTask(api->getSong(QStringLiteral("s5")))->title, media.library().song(QStringLiteral("s5"))->title);
    // Each artist has two albums, so al1 and al2 belong to ar1 and al3 is the first of ar2.
    EXPECT_EQ(awaitTask(api->getAlbum(QStringLiteral("al3")))->artistIds, QStringList{"ar2"});
    // Passing 0 here still returns the album's four songs.
    EXPECT_EQ(awaitTask(api->getAlbumSongs(QStringLiteral("al2"), 0)).items.size(), 4);

    SearchQuery search;
    // Searching for the exact title of s7 makes the expected first hit known.
    search.keyword = media.library().song(QStringLiteral("s7"))->title;
    const SearchResult found = awaitTask(api->search(search));
    ASSERT_FALSE(found.songs.isEmpty());
    EXPECT_EQ(found.songs.first().id, QStringLiteral("s7"));
    EXPECT_EQ(param(calls("GET", QStringLiteral("/hubs/search")).first(), "searchTypes"),
              QStringLiteral("artist,album,track"));
}

TEST_F(PlexLibrary, PlaylistEditsUseTheServersItemUriAndKeepTheTitle)
{
    connect();
    PlaylistSongsQuery songsQuery;
    songsQuery.playlistId = QStringLiteral("pl1");
    songsQuery.pageSize = 10;
    const PagedResult<Song> entries = awaitTask(api->getPlaylistSongs(songsQuery));
    ASSERT_EQ(entries.items.size(), 4);
    // Entries 1 and 3 are both the song s2; different ids let an edit remove one and keep the
    // other.
    EXPECT_NE(entries.items.at(1).removeId, entries.items.at(3).removeId) << "each entry has its own id";

    PlaylistUpdate update;
    update.playlistId = QStringLiteral("pl1");
    update.itemIdsToAdd = idsOf<ItemId>(QStringList{QStringLiteral("s9"), QStringLiteral("s10")});
    // Removes the first s2 only. From s1, s2, s3, s2 this leaves s1, s3, s2, and the added s9 and
    // s10 go to the end.
    update.entryIdsToRemove = {entries.items.at(1).removeId.value()};
    ASSERT_TRUE(awaitTask(api->updatePlaylist(update)));

    const auto status = calls("GET", QStringLiteral("/"));
    EXPECT_EQ(status.size(), 1) << "the machine identifier comes from the server status first";
    const auto adds = calls("PUT", QStringLiteral("/playlists/pl1/items"));
    ASSERT_EQ(adds.size(), 1);
    // Both songs travel in one request, joined by a comma behind the server's machine identifier.
    EXPECT_EQ(param(adds.first(), "uri"), QStringLiteral("server://fake-machine-7c1e/com.plexapp.plugins.library/"
                                                         "library/metadata/s9,s10"));
    EXPECT_TRUE(calls("PUT", QStringLiteral("/playlists/pl1")).isEmpty()) << "no rename without a name";
    const FakeSubsonicPlaylist& playlist = *media.library().playlist(QStringLiteral("pl1"));
    EXPECT_EQ(playlist.name, QStringLiteral("Road"));
    EXPECT_EQ(playlist.entries, (QStringList{"s1", "s3", "s2", "s9", "s10"}));

    // Starts from an empty update, so the earlier additions and removal are not applied a second
    // time with the rename.
    update = PlaylistUpdate{};
    update.playlistId = QStringLiteral("pl1");
    update.name = QStringLiteral("Night");
    ASSERT_TRUE(awaitTask(api->updatePlaylist(update)));
    EXPECT_EQ(media.library().playlist(QStringLiteral("pl1"))->name, QStringLiteral("Night"));

    const std::optional<QString> created = awaitTask(api->createPlaylist(QStringLiteral("New"), {QStringLiteral("s4")}));
    ASSERT_TRUE(created);
    EXPECT_EQ(media.library().playlist(*created)->entries, QStringList{"s4"});
    // pl1 and the one just created.
    EXPECT_EQ(awaitTask(api->getPlaylists()).items.size(), 2);
    EXPECT_TRUE(awaitTask(api->deletePlaylist(*created)));
    EXPECT_FALSE(media.library().playlist(*created));
}

TEST_F(PlexLibrary, ARandomPlaylistPageStartsWithinTheListAndAnEmptyOneAsksNoItems)
{
    connect();
    PlaylistSongsQuery query;
    query.playlistId = QStringLiteral("pl1");
    query.pageSize = 2;
    query.sorts = {SortCriterion{Sort::random, false}};
    // The playlist has four entries and the page two. The start must be 0 or 1, and from either a
    // full page fits.
    const PagedResult<Song> page = awaitTask(api->getPlaylistSongs(query));
    EXPECT_EQ(page.items.size(), 2);
    const auto items = calls("GET", QStringLiteral("/playlists/pl1/items"));
    ASSERT_EQ(items.size(), 1);
    const int start = param(items.first(), "X-Plex-Container-Start").toInt();
    EXPECT_GE(start, 0);
    EXPECT_LT(start, 2);

    // The query keeps its random sort and page size. With no entries there is no start to pick, so
    // the client must find out that the list is empty without requesting its items.
    media.library().addPlaylist(QStringLiteral("pl2"), QStringLiteral("Empty"), {});
    query.playlistId = QStringLiteral("pl2");
    EXPECT_TRUE(awaitTask(api->getPlaylistSongs(query)).items.isEmpty());
    EXPECT_TRUE(calls("GET", QStringLiteral("/playlists/pl2/items")).isEmpty());
}
