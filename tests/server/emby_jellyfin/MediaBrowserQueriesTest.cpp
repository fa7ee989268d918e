/*
 * Checks how the Emby and Jellyfin clients turn list, search and single item queries into
 * requests, and the replies into pages and records. A typical case prepares the fake's library,
 * logs in, calls `api` and compares the recorded parameters with the result. The login has to come
 * before the queries: without it a song query comes back empty and nothing is sent. Where the two
 * kinds differ, as with genres and folders, the case branches on isEmby(). The expected numbers
 * follow from the size of the generated library, by default 3 artists with 2 albums of 4 songs.
 */
#include "tests/server/emby_jellyfin/MediaBrowserFixture.h"

#include "server/clients/UnimplementedOperationError.h"

#include <algorithm>

using namespace vantelo;
using namespace vantelo::test;

namespace {

class MediaBrowserQueries : public MediaBrowserClientTest {
protected:
    // With nothing recorded the index is -1, and value() then gives an empty request instead of
    // failing.
    RecordedRequest lastItemsCall() const { return calls("GET", userItems()).value(calls("GET", userItems()).size() - 1); }
};

INSTANTIATE_TEST_SUITE_P(Kinds, MediaBrowserQueries,
                         ::testing::Values(MusicServerType::emby, MusicServerType::jellyfin), kindName);

QStringList titlesOf(const QList<Song>& songs)
{
    QStringList titles;
    for (const Song& song : songs)
        titles << song.title;
    return titles;
}

} // namespace

TEST_P(MediaBrowserQueries, SongPagesAreWindowsOfTheNewestFirst)
{
    // Makes a new server and client, so the login has to come after it.
    useLibrary(FakeSubsonicLibrary::generated(5, 5, 10)); // 250 songs
    logIn();
    SongsQuery query;
    query.page = 3;
    query.pageSize = 50;
    const PagedResult<Song> page = awaitTask(api->getSongs(query));
    const RecordedRequest sent = lastItemsCall();
    // Pages count from 1: page 3 of 50 skips (3 - 1) * 50 = 100 songs.
    EXPECT_EQ(param(sent, "StartIndex"), QStringLiteral("100"));
    EXPECT_EQ(param(sent, "Limit"), QStringLiteral("50"));
    EXPECT_EQ(param(sent, "SortBy"), QStringLiteral("DateCreated"));
    EXPECT_EQ(param(sent, "SortOrder"), QStringLiteral("Descending"));
    EXPECT_EQ(param(sent, "ParentId"), QString()) << "no library selected";
    EXPECT_EQ(page.total, 250);
    EXPECT_EQ(page.page, 3);
    ASSERT_EQ(page.items.size(), 50);
    // Newest first starts at song 250; after 100 skipped songs the page begins with 150.
    EXPECT_EQ(page.items.first().title, QStringLiteral("Song 00150"));
    // Records keep the id in wire form, so it can go straight into the next query.
    EXPECT_EQ(page.items.first().id, wire(QStringLiteral("s150")));
    EXPECT_EQ(page.items.first().serverType, serverTypeName(kind()));
}

TEST_P(MediaBrowserQueries, AlbumAscendingLeavesTheOrderToTheServer)
{
    logIn();
    SongsQuery query;
    query.sorts = {SortCriterion{Sort::album, false}};
    awaitTask(api->getSongs(query));
    // Neither parameter is sent for this order, not even with a default value.
    EXPECT_FALSE(hasParam(lastItemsCall(), "SortBy"));
    EXPECT_FALSE(hasParam(lastItemsCall(), "SortOrder"));

    query.sorts = {SortCriterion{Sort::title, true}, SortCriterion{Sort::album, true}};
    const PagedResult<Song> page = awaitTask(api->getSongs(query));
    // Two criteria become one list of fields, in the order given, with a single direction for
    // both.
    EXPECT_EQ(param(lastItemsCall(), "SortBy"), QStringLiteral("SortName,Album"));
    EXPECT_EQ(param(lastItemsCall(), "SortOrder"), QStringLiteral("Descending"));
    // The default library has 3 * 2 * 4 = 24 songs, and descending titles start with the last.
    EXPECT_EQ(page.items.first().title, QStringLiteral("Song 00024"));
}

TEST_P(MediaBrowserQueries, AnAlbumIdReplacesTheLibraryAsParent)
{
    // Set on the records of the current server; useLibrary() would replace them and lose the
    // choice.
    records.config->selectedSectionKey = server->views().first().id;
    logIn();
    SongsQuery query;
    query.albumId = wire(QStringLiteral("al2"));
    const PagedResult<Song> songs = awaitTask(api->getSongs(query));
    // ParentId holds one id, so the album takes the place of the selected library.
    EXPECT_EQ(param(lastItemsCall(), "ParentId"), wire(QStringLiteral("al2")));
    EXPECT_EQ(titlesOf(songs.items).size(), 4);
    for (const Song& song : songs.items) {
        EXPECT_EQ(song.albumId, wire(QStringLiteral("al2")));
        // The request named only the album, yet the songs still carry the selected library as
        // their section.
        EXPECT_EQ(song.sectionId, server->views().first().id);
    }

    // Without an album the selected library is the parent again, and the total is back to 24
    // songs.
    awaitTask(api->getSongs(SongsQuery{}));
    EXPECT_EQ(param(lastItemsCall(), "ParentId"), server->views().first().id);
    EXPECT_EQ(awaitTask(api->getSongs(SongsQuery{})).total, 24);
}

TEST_P(MediaBrowserQueries, GenreFiltersOnlyOnEmby)
{
    // Only al1 gets a genre, so the filter should match its four songs and its one artist.
    server->library().album(QStringLiteral("al1"))->genre = QStringLiteral("Rock");
    logIn();
    const QList<Genre> genres = awaitTask(api->getGenres());
    ASSERT_EQ(genres.size(), 1);
    EXPECT_EQ(genres.first().name, QStringLiteral("Rock"));
    // Drops the genre request, so that an empty record below means the filtered queries sent
    // nothing.
    server->clearRequests();

    SongsQuery songs;
    songs.genreId = genres.first().id;
    // Page 2 shows a difference between the kinds. Emby still reports a total of 4, while
    // Jellyfin's empty result names page 1 and has no total.
    songs.page = 2;
    const PagedResult<Song> found = awaitTask(api->getSongs(songs));
    ArtistsQuery artists;
    artists.genreId = genres.first().id;
    const PagedResult<Artist> artistPage = awaitTask(api->getArtists(artists));
    if (isEmby()) {
        EXPECT_EQ(param(lastItemsCall(), "GenreIds"), genres.first().id);
        EXPECT_EQ(found.total, 4);
        EXPECT_EQ(artistPage.items.size(), 1);
    } else {
        EXPECT_TRUE(server->requests().isEmpty());
        EXPECT_EQ(found, (PagedResult<Song>{{}, std::nullopt, 1, 20}));
        EXPECT_TRUE(artistPage.items.isEmpty());
    }
}

TEST_P(MediaBrowserQueries, AlbumsByArtistAndTitleSortAfterwardsByName)
{
    logIn();
    AlbumsQuery query;
    query.artistId = wire(QStringLiteral("ar2"));
    query.sorts = {SortCriterion{Sort::title, true}};
    const PagedResult<Album> albums = awaitTask(api->getAlbums(query));
    const RecordedRequest sent = lastItemsCall();
    // Reads the values as a list, so a second artistIds would be noticed.
    EXPECT_EQ(sent.query.allQueryItemValues(QStringLiteral("artistIds")), QStringList{wire(QStringLiteral("ar2"))});
    // The first SortName stands for the title criterion, the second for the sorting by name that
    // follows it, so the field appears twice.
    EXPECT_EQ(param(sent, "SortBy"), QStringLiteral("SortName,SortName"));
    EXPECT_EQ(param(sent, "SortOrder"), QStringLiteral("Descending"));
    ASSERT_EQ(albums.items.size(), 2);
    // ar2 owns albums 3 and 4, and descending order puts 4 first.
    EXPECT_EQ(albums.items[0].title, QStringLiteral("Album 0004"));
    EXPECT_EQ(albums.items[1].title, QStringLiteral("Album 0003"));
}

TEST_P(MediaBrowserQueries, ArtistsWithoutLimitComeAllAtOnce)
{
    logIn();
    ArtistsQuery query;
    // A page size of 0 means no limit: Limit is left out, not sent as 0.
    query.pageSize = 0;
    const PagedResult<Artist> artists = awaitTask(api->getArtists(query));
    const RecordedRequest sent = calls("GET", QStringLiteral("/Artists")).value(0);
    EXPECT_FALSE(hasParam(sent, "Limit"));
    EXPECT_EQ(param(sent, "userId"), server->userIdOf(QStringLiteral("alice")));
    EXPECT_EQ(artists.items.size(), 3);
    EXPECT_EQ(artists.total, 3);

    const PagedResult<Artist> albumArtists = awaitTask(api->getAlbumArtists(ArtistsQuery{}));
    // A query left at its defaults asks for 500 album artists, and the page reports the same size.
    EXPECT_EQ(param(calls("GET", QStringLiteral("/Artists/AlbumArtists")).value(0), "Limit"), QStringLiteral("500"));
    EXPECT_EQ(albumArtists.pageSize, 500);
}

TEST_P(MediaBrowserQueries, SearchReadsEveryMatchInPagesOf500)
{
    // 1200 songs need three pages of 500, the last holding 200.
    useLibrary(FakeSubsonicLibrary::generated(4, 3, 100)); // 1200 songs
    logIn();
    SearchQuery query;
    query.keyword = QStringLiteral("Song");
    const SearchResult found = awaitTask(api->search(query));
    EXPECT_EQ(found.songs.size(), 1200);
    QStringList starts;
    for (const RecordedRequest& request : calls("GET", userItems())) {
        // Keeps only the requests for songs, so a request for another item type at the same path
        // cannot add a start.
        if (param(request, "IncludeItemTypes") == QStringLiteral("Audio"))
            starts << param(request, "StartIndex");
    }
    // The check does not depend on the order in which the pages were asked for. The comparison is
    // by number, since as text "1000" would come before "500".
    std::sort(starts.begin(), starts.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(starts, (QStringList{"0", "500", "1000"}));
    // The keyword is part of the song titles, but not of names such as Album 0001 or Artist 001.
    EXPECT_TRUE(found.albums.isEmpty());
    EXPECT_TRUE(found.artists.isEmpty());
}

TEST_P(MediaBrowserQueries, AnArtistStaysWhenItsSimilarArtistsFail)
{
    server->library().artist(QStringLiteral("ar1"))->similarArtistIds = {QStringLiteral("ar2")};
    logIn();
    const std::optional<Artist> artist = awaitTask(api->getArtist(wire(QStringLiteral("ar1"))));
    ASSERT_TRUE(artist && artist->similarArtists);
    EXPECT_EQ(artist->name, QStringLiteral("Artist 001"));
    ASSERT_EQ(artist->similarArtists->size(), 1u);
    EXPECT_EQ(artist->similarArtists->front().name, QStringLiteral("Artist 002"));

    // Only the request for similar artists fails; the one for the artist itself is answered as
    // usual.
    server->answerNext(QStringLiteral("/Artists/") + wire(QStringLiteral("ar1")) + QStringLiteral("/Similar"), 500);
    const std::optional<Artist> alone = awaitTask(api->getArtist(wire(QStringLiteral("ar1"))));
    ASSERT_TRUE(alone.has_value());
    EXPECT_EQ(alone->name, QStringLiteral("Artist 001"));
    // The list is present but empty, so a failure here looks the same as an artist with no similar
    // ones.
    EXPECT_TRUE(alone->similarArtists->empty());
}

TEST_P(MediaBrowserQueries, SingleItemsAndAlbumSongs)
{
    logIn();
    const std::optional<Album> album = awaitTask(api->getAlbum(wire(QStringLiteral("al3"))));
    ASSERT_TRUE(album.has_value());
    EXPECT_EQ(album->title, QStringLiteral("Album 0003"));
    // The 0 asks for the whole album, and the page gives it back as its size.
    const PagedResult<Song> songs = awaitTask(api->getAlbumSongs(wire(QStringLiteral("al3")), 0));
    EXPECT_EQ(songs.total, 4);
    EXPECT_EQ(songs.pageSize, 0);
    // With four songs per album, the third holds songs 9 to 12.
    EXPECT_EQ(titlesOf(songs.items), (QStringList{"Song 00009", "Song 00010", "Song 00011", "Song 00012"}));
    EXPECT_EQ(awaitTask(api->getSong(wire(QStringLiteral("s9"))))->title, QStringLiteral("Song 00009"));
    // The 5 is an upper bound; the fake has only three to offer.
    EXPECT_EQ(awaitTask(api->getSimilarSongs(wire(QStringLiteral("s9")), 5)).size(), 3);
}

TEST_P(MediaBrowserQueries, FoldersOnlyOnEmby)
{
    logIn();
    FolderQuery root;
    if (!isEmby()) {
        // Jellyfin throws here, so a caller can tell an operation that does not exist from an
        // empty folder.
        EXPECT_THROW(awaitTask(api->getFolder(root)), UnimplementedOperationError);
        return;
    }
    const PagedResult<FolderEntry> folders = awaitTask(api->getFolder(root));
    ASSERT_EQ(folders.items.size(), 3);
    const auto* first = std::get_if<ServerFolder>(&folders.items.first());
    // An entry is either a folder or a song. The id is read through this pointer next, so a song
    // here has to end the case.
    ASSERT_TRUE(first);
    FolderQuery inside;
    inside.folderId = first->id;
    const PagedResult<FolderEntry> songs = awaitTask(api->getFolder(inside));
    // One top folder holds 2 albums of 4 songs, and the songs come directly, without a level for
    // albums.
    EXPECT_EQ(songs.items.size(), 8);
    EXPECT_TRUE(std::holds_alternative<Song>(songs.items.first()));
}

TEST_P(MediaBrowserQueries, PlaylistSongsCarryTheirEntryIds)
{
    // s1 is in the playlist twice, so the song id alone cannot tell the first entry from the
    // third.
    server->library().addPlaylist(QStringLiteral("p1"), QStringLiteral("Mix"),
                                  {QStringLiteral("s1"), QStringLiteral("s5"), QStringLiteral("s1")});
    logIn();
    const PagedResult<Playlist> playlists = awaitTask(api->getPlaylists());
    ASSERT_EQ(playlists.items.size(), 1);
    EXPECT_EQ(playlists.items.first().name, QStringLiteral("Mix"));
    PlaylistSongsQuery query;
    query.playlistId = playlists.items.first().itemId;
    const PagedResult<Song> songs = awaitTask(api->getPlaylistSongs(query));
    ASSERT_EQ(songs.items.size(), 3);
    EXPECT_EQ(songs.items[0].removeId, server->entryIdsOf(QStringLiteral("p1")).value(0));
    EXPECT_NE(songs.items[0].removeId, songs.items[2].removeId) << "one song twice: two entries";

    query.sorts = {SortCriterion{Sort::random, false}};
    // The order is random, so only the count can be checked.
    EXPECT_EQ(awaitTask(api->getPlaylistSongs(query)).items.size(), 3);
    if (!isEmby()) {
        const RecordedRequest random = lastItemsCall();
        // On Jellyfin a random playlist is read through the user's items, with a limit of 300.
        EXPECT_EQ(param(random, "limit"), QStringLiteral("300"));
        EXPECT_EQ(param(random, "SortBy"), QStringLiteral("Random"));
    }
}

TEST_P(MediaBrowserQueries, NothingIsAskedBeforeALineIsChosen)
{
    // There is no logIn() in this case: the song query gives an empty page and does not fail. A
    // song without an id likewise has no lyrics, and neither call reaches the server.
    const PagedResult<Song> songs = awaitTask(api->getSongs(SongsQuery{}));
    EXPECT_TRUE(songs.items.isEmpty());
    EXPECT_TRUE(awaitTask(api->getLyrics(Song{})).isEmpty());
    EXPECT_TRUE(server->requests().isEmpty());
}
