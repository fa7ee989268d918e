/*
 * Runs the client's list, detail, search and lyrics calls against the fake server, and checks both
 * what comes back and which requests were sent for it. A test shapes the library or the server's
 * quirks, logs in, awaits a call and then reads the server's request log. Logging in empties that
 * log, so request counts start from zero; after that it grows until a test clears it, which is why
 * some checks take the last request instead of the first. The expected ids follow the generated
 * numbering: with 3 artists, 2 albums each and 4 songs per album, ar2 owns al3 and al4, and al3
 * holds s9 to s12.
 */
#include "SubsonicFixture.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

class SubsonicListsTest : public SubsonicClientTest {
protected:
    // Keeps order and duplicates, so a comparison checks the sequence of a list and not just its
    // contents.
    QStringList ids(const QList<Song>& songs) const
    {
        QStringList out;
        for (const Song& song : songs)
            out << song.id;
        return out;
    }
};

// Both ends are included: songIds(6, 10) gives s6 to s10, five ids. A start above the end gives an
// empty list.
QStringList songIds(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("s%1").arg(i);
    return out;
}

} // namespace

// The song list without a keyword pages through the whole library with an
// empty search query; songs only, no total.
TEST_F(SubsonicListsTest, WholeLibraryIsPagedWithAnEmptyQuery)
{
    logIn();
    // Pages count from 1, so page 2 of 10 starts at offset (2 - 1) * 10 = 10 and holds s11 to s20.
    const auto second = awaitTask(api->getSongs(SongsQuery{.pageSize = 10, .page = 2}));
    EXPECT_EQ(ids(second.items), songIds(11, 20));
    EXPECT_EQ(second.page, 2);
    EXPECT_EQ(second.pageSize, 10);
    EXPECT_FALSE(second.total.has_value());

    const auto searches = server.callsOf(QStringLiteral("search3"));
    ASSERT_EQ(searches.size(), 1);
    const QUrlQuery query = searches.first().params();
    QStringList keys;
    for (const auto& [key, value] : query.queryItems())
        keys << key;
    // The first seven parameters are compared in the order they were sent; whatever follows them
    // is left open.
    EXPECT_EQ(keys.mid(0, 7), QStringList({"query", "artistCount", "albumCount", "songCount", "artistOffset",
                                           "albumOffset", "songOffset"}));
    // A parameter that is absent also reads as an empty value, so its presence has to be checked
    // separately from the value below.
    EXPECT_TRUE(query.hasQueryItem(QStringLiteral("query")));
    EXPECT_EQ(param(searches.first(), "query"), QString());
    EXPECT_EQ(param(searches.first(), "artistCount"), QStringLiteral("0"));
    EXPECT_EQ(param(searches.first(), "albumCount"), QStringLiteral("0"));
    EXPECT_EQ(param(searches.first(), "songCount"), QStringLiteral("10"));
    EXPECT_EQ(param(searches.first(), "songOffset"), QStringLiteral("10"));

    // Offset 20 leaves 4 of the 24 songs: the last page is simply shorter, not a failure.
    const auto last = awaitTask(api->getSongs(SongsQuery{.pageSize = 10, .page = 3}));
    EXPECT_EQ(ids(last.items), songIds(21, 24));
}

// Where two double quotes would be a literal that finds nothing, the empty
// query still lists everything; only a server that refuses the empty query
// gets the quotes, from then on.
TEST_F(SubsonicListsTest, QuotesOnlyWhenTheEmptyQueryIsRefused)
{
    server.quirks().quotesQueryIsLiteral = true;
    logIn();
    // A page of 30 is larger than the library, so one call returns its 24 songs. With quotes as
    // the query this server would have returned none.
    EXPECT_EQ(awaitTask(api->getSongs(SongsQuery{.pageSize = 30})).items.size(), 24);
    EXPECT_FALSE(api->listsLibraryWithQuotes());

    // Resetting first drops the literal-quotes quirk, so that the refusal is the one thing left
    // that differs from a normal server. The client stays the same and still starts with the empty
    // query.
    server.quirks() = {};
    server.quirks().rejectsEmptySearchQuery = true;
    server.clearRequests();
    // One call makes two requests here: the empty query is refused, then the same page is asked
    // for again with quotes. The retry must keep the offset, (2 - 1) * 5 = 5, or the wrong songs
    // would come back.
    EXPECT_EQ(ids(awaitTask(api->getSongs(SongsQuery{.pageSize = 5, .page = 2})).items), songIds(6, 10));
    EXPECT_TRUE(api->listsLibraryWithQuotes());
    auto searches = server.callsOf(QStringLiteral("search3"));
    ASSERT_EQ(searches.size(), 2);
    EXPECT_EQ(param(searches[0], "query"), QString());
    EXPECT_EQ(param(searches[1], "query"), QStringLiteral("\"\""));
    EXPECT_EQ(param(searches[1], "songOffset"), QStringLiteral("5"));

    server.clearRequests();
    // The client remembers the refusal, so this page costs a single request that carries the
    // quotes from the start.
    EXPECT_EQ(awaitTask(api->getSongs(SongsQuery{.pageSize = 5, .page = 3})).items.size(), 5);
    searches = server.callsOf(QStringLiteral("search3"));
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(param(searches[0], "query"), QStringLiteral("\"\""));
}

// A 503 says nothing about the empty query. It must neither trigger the retry with quotes nor
// switch the client to quotes for later calls.
TEST_F(SubsonicListsTest, OtherFailuresOfTheListingAreNotRetried)
{
    logIn();
    server.overrideMethod(QStringLiteral("search3"),
                          [](const RecordedRequest&) { return FakeReply::text("busy", "text/plain", 503); });
    failureOf(api->getSongs(SongsQuery{.pageSize = 5}));
    EXPECT_EQ(server.callsOf(QStringLiteral("search3")).size(), 1);
    EXPECT_FALSE(api->listsLibraryWithQuotes());
}

// The song list's filters each pick one request.
TEST_F(SubsonicListsTest, SongFiltersPickTheirRequest)
{
    // The genre is set on the album, and its songs s5 to s8 are what the genre request finds. The
    // play count on s10 decides the order of the top songs further down.
    server.library().album(QStringLiteral("al2"))->genre = QStringLiteral("Jazz");
    server.library().song(QStringLiteral("s3"))->starred = QDateTime::currentDateTimeUtc();
    server.library().song(QStringLiteral("s10"))->playCount = 7;
    logIn();

    // Page 2 of 2 skips s5 and s6. The total is the number of songs returned, 2, although the
    // genre has 4.
    const auto byGenre = awaitTask(api->getSongs(SongsQuery{.pageSize = 2, .page = 2, .genreId = QStringLiteral("Jazz")}));
    EXPECT_EQ(ids(byGenre.items), songIds(7, 8));
    EXPECT_EQ(byGenre.total, 2);
    EXPECT_EQ(param(server.callsOf(QStringLiteral("getSongsByGenre")).first(), "offset"), QStringLiteral("2"));

    const auto ofAlbum = awaitTask(api->getSongs(SongsQuery{.pageSize = 2, .albumId = QStringLiteral("al3")}));
    EXPECT_EQ(ids(ofAlbum.items), songIds(9, 12)); // the whole album, not sliced
    EXPECT_EQ(ofAlbum.total, 4);

    // Which songs come back is not fixed, so only their number is checked.
    const auto random = awaitTask(api->getSongs(SongsQuery{.pageSize = 5, .random = true}));
    EXPECT_EQ(random.items.size(), 5);
    EXPECT_EQ(random.total, 5);

    // Starred songs come as one unpaged list, which the result marks with a page size of 0 instead
    // of the 5 asked for.
    const auto starred = awaitTask(api->getSongs(SongsQuery{.pageSize = 5, .favoritesOnly = true}));
    EXPECT_EQ(ids(starred.items), QStringList({"s3"}));
    EXPECT_EQ(starred.pageSize, 0);

    // The request names the artist, not the id, so the client has to turn ar2 into "Artist 002".
    // The page size does not cut the list: both albums' 4 songs give 8.
    const auto top = awaitTask(api->getSongs(SongsQuery{.pageSize = 5, .artistId = QStringLiteral("ar2")}));
    EXPECT_EQ(top.items.size(), 8);
    EXPECT_EQ(top.items.first().id, QStringLiteral("s10")); // most played first
    EXPECT_EQ(param(server.callsOf(QStringLiteral("getTopSongs")).first(), "artist"), QStringLiteral("Artist 002"));

    // Titles have five digits, so the keyword matches "Song 00010" to "Song 00019" regardless of
    // case. The page of 5 keeps s10 to s14.
    const auto found = awaitTask(api->getSongs(SongsQuery{.pageSize = 5, .keyword = QStringLiteral("song 0001")}));
    EXPECT_EQ(ids(found.items), songIds(10, 14));
    EXPECT_FALSE(found.total.has_value());
}

// A server can report a missing method in two ways, by default or as error 0. Both must read as
// "no top songs" and not as a failure of the call.
TEST_F(SubsonicListsTest, MissingTopSongsGiveAnEmptyList)
{
    server.quirks().missingMethods = {QStringLiteral("getTopSongs")};
    logIn();
    EXPECT_TRUE(awaitTask(api->getSongs(SongsQuery{.artistId = QStringLiteral("ar1")})).items.isEmpty());
    server.quirks().missingMethodAsError0 = true;
    EXPECT_TRUE(awaitTask(api->getSongs(SongsQuery{.artistId = QStringLiteral("ar1")})).items.isEmpty());
}

// Album lists are paged by offset with the sort's list type. Servers answer at
// most 500 albums per request, so a larger page takes several requests.
class SubsonicAlbumPagesTest : public SubsonicClientTest {
protected:
    // One artist with 1300 albums and no songs: enough for a page of 1200 that needs several
    // requests, with 100 albums left for the next page.
    SubsonicAlbumPagesTest() : SubsonicClientTest(FakeSubsonicLibrary::generated(1, 1300, 0)) {}
};

TEST_F(SubsonicAlbumPagesTest, LargePagesAreFetchedWithinTheServersLimit)
{
    logIn();
    const auto first = awaitTask(api->getAlbums(AlbumsQuery{.pageSize = 1200, .sorts = {{Sort::title, false}}}));
    ASSERT_EQ(first.items.size(), 1200);
    EXPECT_EQ(first.items.first().id, QStringLiteral("al1"));
    EXPECT_EQ(first.items.last().id, QStringLiteral("al1200"));
    EXPECT_FALSE(first.total.has_value());
    const auto requests = server.callsOf(QStringLiteral("getAlbumList2"));
    ASSERT_EQ(requests.size(), 3);
    QStringList sizes;
    QStringList offsets;
    for (const RecordedRequest& request : requests) {
        EXPECT_EQ(param(request, "type"), QStringLiteral("alphabeticalByName"));
        sizes << param(request, "size");
        offsets << param(request, "offset");
    }
    // 1200 splits into 500 + 500 + 200. The last request asks just for the remainder, so the page
    // does not run over into the next one.
    EXPECT_EQ(sizes, QStringList({"500", "500", "200"}));
    EXPECT_EQ(offsets, QStringList({"0", "500", "1000"}));

    server.clearRequests();
    // Page 2 starts at offset 1200, where 100 albums remain. That short reply ends the fetching
    // after one request.
    const auto second = awaitTask(api->getAlbums(AlbumsQuery{.pageSize = 1200, .page = 2, .sorts = {{Sort::title, false}}}));
    ASSERT_EQ(second.items.size(), 100);
    EXPECT_EQ(second.items.first().id, QStringLiteral("al1201"));
    EXPECT_EQ(server.callsOf(QStringLiteral("getAlbumList2")).size(), 1);
}

TEST_F(SubsonicListsTest, AlbumListsBySortArtistAndGenre)
{
    logIn();
    // Without a sort the list type is newest, which runs from al6 down. Offset 2 skips al6 and
    // al5, so al4 comes first.
    const auto newest = awaitTask(api->getAlbums(AlbumsQuery{.pageSize = 2, .page = 2}));
    EXPECT_EQ(newest.items.size(), 2);
    EXPECT_EQ(newest.items.first().id, QStringLiteral("al4"));
    auto request = server.callsOf(QStringLiteral("getAlbumList2")).last();
    EXPECT_EQ(param(request, "type"), QStringLiteral("newest"));
    EXPECT_EQ(param(request, "size"), QStringLiteral("2"));
    EXPECT_EQ(param(request, "offset"), QStringLiteral("2"));

    // An artist's albums arrive as one complete list: the reported page size is their number, 2,
    // not the 50 asked for.
    const auto ofArtist = awaitTask(api->getAlbums(AlbumsQuery{.pageSize = 50, .artistId = QStringLiteral("ar3")}));
    EXPECT_EQ(ofArtist.items.size(), 2);
    EXPECT_EQ(ofArtist.total, 2);
    EXPECT_EQ(ofArtist.pageSize, 2);

    // A genre's albums: the genre's album list, whatever the sort.
    server.library().album(QStringLiteral("al2"))->genre = QStringLiteral("Jazz");
    const auto byGenre = awaitTask(api->getAlbums(
        AlbumsQuery{.pageSize = 50, .sorts = {{Sort::title, false}}, .genreId = QStringLiteral("Jazz")}));
    ASSERT_EQ(byGenre.items.size(), 1);
    EXPECT_EQ(byGenre.items.first().id, QStringLiteral("al2"));
    // The log still holds the newest list's request, so the last entry is the one made for the
    // genre.
    request = server.callsOf(QStringLiteral("getAlbumList2")).last();
    EXPECT_EQ(param(request, "type"), QStringLiteral("byGenre"));
    EXPECT_EQ(param(request, "genre"), QStringLiteral("Jazz"));
    EXPECT_EQ(param(request, "offset"), QStringLiteral("0"));
}

TEST_F(SubsonicListsTest, ArtistsFromTheTagIndexOrTheFolderIndex)
{
    logIn();
    const auto artists = awaitTask(api->getArtists(ArtistsQuery{.page = 1, .pageSize = 20}));
    ASSERT_EQ(artists.items.size(), 3);
    EXPECT_EQ(artists.items.first().name, QStringLiteral("Artist 001"));
    EXPECT_EQ(artists.items.first().albumCount, 2);
    EXPECT_EQ(server.callsOf(QStringLiteral("getArtists")).size(), 1);

    // Album artists: the same listing in pages of 500.
    const auto albumArtists = awaitTask(api->getAlbumArtists(ArtistsQuery{}));
    EXPECT_EQ(albumArtists.items.size(), 3);

    MusicServerInfo info;
    info.type = QStringLiteral("musicTag");
    // The server type is changed after login, on the config the client was built from, and the
    // next call already follows it: artists now come from the folder index, with folder ids such
    // as dir-ar1, and getArtists is not called.
    records.config->info = info;
    server.clearRequests();
    const auto folders = awaitTask(api->getArtists(ArtistsQuery{}));
    ASSERT_EQ(folders.items.size(), 3);
    EXPECT_EQ(folders.items.first().itemId, QStringLiteral("dir-ar1"));
    EXPECT_EQ(server.methodsCalled(), QStringList({"getIndexes"}));
}

TEST_F(SubsonicListsTest, ArtistWithItsInformationOrWithoutIt)
{
    FakeSubsonicArtist* first = server.library().artist(QStringLiteral("ar1"));
    first->biography = QStringLiteral("Formed <b>1999</b>.");
    // Deliberately not in numeric order: Artist 003 coming first below shows that the server's
    // order is kept.
    first->similarArtistIds = {QStringLiteral("ar3"), QStringLiteral("ar2")};
    logIn();

    const auto artist = awaitTask(api->getArtist(QStringLiteral("ar1")));
    ASSERT_TRUE(artist.has_value());
    EXPECT_EQ(artist->name, QStringLiteral("Artist 001"));
    EXPECT_EQ(artist->biography, QStringLiteral("Formed <b>1999</b>."));
    ASSERT_TRUE(artist->similarArtists.has_value());
    ASSERT_EQ(artist->similarArtists->size(), 2u);
    EXPECT_EQ(artist->similarArtists->at(0).name, QStringLiteral("Artist 003"));

    // An artist whose information cannot be had is still returned.
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case makes getArtistInfo2 fail in its own way. The lambdas change the shared server, so
    // their effect lasts until the loop resets it.
    const QList<Case> cases = {
        {"missing method (404)", [&] { server.quirks().missingMethods = {QStringLiteral("getArtistInfo2")}; }},
        {"missing method (error 0)",
         [&] {
             server.quirks().missingMethods = {QStringLiteral("getArtistInfo2")};
             server.quirks().missingMethodAsError0 = true;
         }},
        {"server failure",
         [&] {
             server.overrideMethod(QStringLiteral("getArtistInfo2"), [](const RecordedRequest&) {
                 return FakeReply::text("<html><h1>Internal Error</h1></html>", "text/html", 500);
             });
         }},
        {"no payload",
         [&] {
             server.overrideMethod(QStringLiteral("getArtistInfo2"), [](const RecordedRequest&) {
                 // A successful reply that lacks the information element: the status alone does
                 // not mean there is something to read.
                 return FakeReply::xml(R"(<subsonic-response status="ok" version="1.16.1"/>)");
             });
         }},
    };
    for (const Case& c : cases) {
        // Undo the previous case before arranging the next. Otherwise the missing-method quirk of
        // the second case would still be set in the third, and that case would not test its own
        // failure.
        server.quirks() = {};
        server.clearOverride(QStringLiteral("getArtistInfo2"));
        c.arrange();
        const auto without = awaitTask(api->getArtist(QStringLiteral("ar1")));
        ASSERT_TRUE(without.has_value()) << c.name;
        EXPECT_EQ(without->name, QStringLiteral("Artist 001")) << c.name;
        // The two fields show the lack differently: similar artists are present but empty, while
        // the biography is unset. The library still has both for ar1, so their absence comes from
        // the failed request.
        ASSERT_TRUE(without->similarArtists.has_value()) << c.name;
        EXPECT_TRUE(without->similarArtists->empty()) << c.name;
        EXPECT_FALSE(without->biography.has_value()) << c.name;
    }
}

TEST_F(SubsonicListsTest, PlaylistsAndTheirEntriesWithPositions)
{
    // s5 is in the list twice, so a song id alone cannot tell which entry is meant.
    server.library().addPlaylist(QStringLiteral("p1"), QStringLiteral("Road"),
                                 {QStringLiteral("s5"), QStringLiteral("s1"), QStringLiteral("s5")});
    server.library().addPlaylist(QStringLiteral("p2"), QStringLiteral("Empty"), {});
    logIn();

    const auto playlists = awaitTask(api->getPlaylists(50));
    ASSERT_EQ(playlists.items.size(), 2);
    EXPECT_EQ(playlists.items.first().name, QStringLiteral("Road"));
    EXPECT_EQ(playlists.items.first().songCount, 3);
    EXPECT_EQ(playlists.pageSize, 50);
    EXPECT_FALSE(playlists.total.has_value());

    const auto playlist = awaitTask(api->getPlaylist(QStringLiteral("p1")));
    ASSERT_TRUE(playlist.has_value());
    EXPECT_EQ(playlist->itemId, QStringLiteral("p1"));

    const auto entries = awaitTask(api->getPlaylistSongs(PlaylistSongsQuery{.playlistId = QStringLiteral("p1")}));
    EXPECT_EQ(ids(entries.items), QStringList({"s5", "s1", "s5"}));
    QStringList removeIds;
    // A missing remove id becomes an empty string, which then fails the comparison below instead
    // of throwing here.
    for (const Song& song : entries.items)
        removeIds << song.removeId.value_or(QString());
    // The remove id is the entry's position counted from 0, so the two s5 entries get 0 and 2.
    EXPECT_EQ(removeIds, QStringList({"0", "1", "2"}));
    EXPECT_EQ(entries.total, 3);

    EXPECT_TRUE(awaitTask(api->getPlaylistSongs(PlaylistSongsQuery{.playlistId = QStringLiteral("p2")})).items.isEmpty());
}

TEST_F(SubsonicListsTest, GenresSongDetailsAndSimilarSongs)
{
    // Two Rock albums of 4 songs give the 8 songs and 2 albums expected below. The genre's name
    // also serves as its id.
    server.library().album(QStringLiteral("al1"))->genre = QStringLiteral("Rock");
    server.library().album(QStringLiteral("al2"))->genre = QStringLiteral("Rock");
    server.library().album(QStringLiteral("al3"))->genre = QStringLiteral("Jazz");
    server.library().artist(QStringLiteral("ar1"))->similarArtistIds = {QStringLiteral("ar3")};
    logIn();

    const QList<Genre> genres = awaitTask(api->getGenres());
    ASSERT_EQ(genres.size(), 2);
    EXPECT_EQ(genres[0].name, QStringLiteral("Rock"));
    EXPECT_EQ(genres[0].id, QStringLiteral("Rock"));
    EXPECT_EQ(genres[0].songCount, 8);
    EXPECT_EQ(genres[0].albumCount, 2);
    EXPECT_EQ(genres[0].serverType, QStringLiteral("subsonic"));

    const auto song = awaitTask(api->getSong(QStringLiteral("s6")));
    ASSERT_TRUE(song.has_value());
    EXPECT_EQ(song->title, QStringLiteral("Song 00006"));
    EXPECT_EQ(song->albumId, QStringLiteral("al2"));
    EXPECT_EQ(song->artists, QStringList({"Artist 001"}));
    EXPECT_EQ(song->serverId, records.config->id());
    // An unknown song is a failure that carries the server's error code, not an empty optional.
    EXPECT_EQ(failureOf(api->getSong(QStringLiteral("gone"))).error()->code(), QStringLiteral("SU_70"));

    // s1 belongs to ar1, whose similar artist is ar3. The call asks for 5, but the request goes
    // out with a count of 20 and the 8 songs found are not cut down to 5.
    const auto similar = awaitTask(api->getSimilarSongs(QStringLiteral("s1"), 5));
    EXPECT_EQ(similar.size(), 8); // both albums of ar3
    EXPECT_EQ(param(server.callsOf(QStringLiteral("getSimilarSongs")).first(), "count"), QStringLiteral("20"));
    server.quirks().missingMethods = {QStringLiteral("getSimilarSongs")};
    EXPECT_TRUE(awaitTask(api->getSimilarSongs(QStringLiteral("s1"), 5)).isEmpty());
}

TEST_F(SubsonicListsTest, SearchAsksForItsCountsOrForEverything)
{
    logIn();
    // The zero-padded names make "00" match broadly, so the counts set the sizes. Song offset 4
    // skips s1 to s4, and a count of 3 then gives s5 to s7.
    const SearchResult result = awaitTask(api->search(SearchQuery{.keyword = QStringLiteral("00"), .songCount = 3,
                                                                  .albumCount = 2, .artistCount = 1, .songOffset = 4}));
    EXPECT_EQ(result.artists.size(), 1);
    EXPECT_EQ(result.albums.size(), 2);
    EXPECT_EQ(ids(result.songs), songIds(5, 7));

    const SearchResult everything =
        awaitTask(api->search(SearchQuery{.keyword = QStringLiteral("Artist"), .everything = true}));
    EXPECT_EQ(everything.artists.size(), 3);
    const auto request = server.callsOf(QStringLiteral("search3")).last();
    EXPECT_EQ(param(request, "artistCount"), QStringLiteral("500"));
    EXPECT_EQ(param(request, "albumCount"), QStringLiteral("500"));
    EXPECT_EQ(param(request, "songCount"), QStringLiteral("500"));
}

TEST_F(SubsonicListsTest, LyricsOfASongOrNone)
{
    // Of the songs used here, s2 has lyrics and s3 has none, so the empty results below can be
    // told apart by cause.
    server.library().song(QStringLiteral("s2"))->lyrics = QStringLiteral("First line\nSecond line");
    logIn();
    Song song = awaitTask(api->getSong(QStringLiteral("s2"))).value();

    const QList<LyricsInfo> lyrics = awaitTask(api->getLyrics(song));
    ASSERT_EQ(lyrics.size(), 1);
    EXPECT_EQ(lyrics.first().lyric, QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(lyrics.first().plugin, QStringLiteral("Subsonic API"));
    EXPECT_EQ(lyrics.first().title, song.title);
    EXPECT_EQ(lyrics.first().artist, QStringLiteral("Artist 001"));
    EXPECT_EQ(lyrics.first().id, QStringLiteral("s2"));
    // The song is identified by artist and title as well as by id, so the request must carry the
    // three of them.
    const auto request = server.callsOf(QStringLiteral("getLyrics")).last();
    EXPECT_EQ(param(request, "artist"), QStringLiteral("Artist 001"));
    EXPECT_EQ(param(request, "title"), QStringLiteral("Song 00002"));
    EXPECT_EQ(param(request, "id"), QStringLiteral("s2"));

    Song other = awaitTask(api->getSong(QStringLiteral("s3"))).value();
    EXPECT_TRUE(awaitTask(api->getLyrics(other)).isEmpty()); // an empty lyrics element
    server.quirks().lyricsReplyWithoutElement = true;
    EXPECT_TRUE(awaitTask(api->getLyrics(other)).isEmpty()); // no lyrics element at all
    // Asked with s2, which does have lyrics: the empty list therefore comes from the missing
    // method, which is not passed on as a failure.
    server.quirks().missingMethods = {QStringLiteral("getLyrics")};
    EXPECT_TRUE(awaitTask(api->getLyrics(song)).isEmpty());
}
