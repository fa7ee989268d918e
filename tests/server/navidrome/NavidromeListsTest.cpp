/*
 * Checks the reading side of the Navidrome client: lists, paging, playlists, artists, cover and
 * stream addresses, status, search, lyrics and radio. Each test starts logged in with an empty
 * request record, prepares the fake library or the stored server info, calls the api, and then
 * compares both the result and the query the server recorded. Unless a test adds more, the library
 * has 3 x 2 x 4 = 24 songs, 6 albums and 3 artists, which is where the expected totals come from.
 */
#include "tests/server/navidrome/NavidromeFixture.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

class NavidromeLists : public NavidromeClientTest {
protected:
    // A fatal failure inside logIn makes GoogleTest skip the test body, so no test runs without a
    // token.
    void SetUp() override { logIn(); }
};

} // namespace

TEST_F(NavidromeLists, SortTextsFollowTheSortAndAlbumsSortByName)
{
    // The two sort columns differ only for Sort::title, where songs are sorted by "title" but
    // albums by "name".
    struct Case {
        Sort sort;
        bool descending;
        const char* songSort;
        const char* albumSort;
        const char* order;
    };
    const Case cases[] = {
        {Sort::recentAdd, true, "createdAt", "createdAt", "DESC"},
        {Sort::title, false, "title", "name", "ASC"},
        {Sort::album, false, "album", "album", "ASC"},
        {Sort::productionYear, true, "minYear", "minYear", "DESC"},
        {Sort::rating, false, "rating", "rating", "ASC"},
        {Sort::starTime, true, "starredAt", "starredAt", "DESC"},
        {Sort::random, false, "random", "random", "ASC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.sort).toStdString());
        // Needed in each round, since value(0) below takes the first recorded request and would
        // otherwise return the one from the first case.
        server.clearRequests();
        SongsQuery songs;
        songs.sorts = {SortCriterion{c.sort, c.descending}};
        AlbumsQuery albums;
        albums.sorts = songs.sorts;
        EXPECT_FALSE(awaitTask(api->getSongs(songs)).items.isEmpty());
        EXPECT_FALSE(awaitTask(api->getAlbums(albums)).items.isEmpty());
        // value(0) returns an empty request when none was recorded, so a missing call shows as
        // failed comparisons and not as an out-of-range access.
        const RecordedRequest song = calls("GET", QStringLiteral("/api/song")).value(0);
        const RecordedRequest album = calls("GET", QStringLiteral("/api/album")).value(0);
        EXPECT_EQ(param(song, "_sort"), QLatin1String(c.songSort));
        EXPECT_EQ(param(album, "_sort"), QLatin1String(c.albumSort));
        EXPECT_EQ(param(song, "_order"), QLatin1String(c.order));
        EXPECT_EQ(param(album, "_order"), QLatin1String(c.order));
    }
}

TEST_F(NavidromeLists, PagesCarryTheServerTotal)
{
    SongsQuery query;
    // Pages count from 1: page 3 of 10 starts at (3 - 1) * 10 = 20 and ends before 30. Of 24 songs
    // that leaves s21 to s24, so four items.
    query.page = 3;
    query.pageSize = 10;
    query.sorts = {SortCriterion{Sort::recentAdd, false}};
    const PagedResult<Song> page = awaitTask(api->getSongs(query));
    // The total counts the whole list, not the four items on this page.
    EXPECT_EQ(page.total, 24);
    ASSERT_EQ(page.items.size(), 4);
    EXPECT_EQ(page.items.first().id, QStringLiteral("s21"));
    const RecordedRequest sent = calls("GET", QStringLiteral("/api/song")).value(0);
    EXPECT_EQ(param(sent, "_start"), QStringLiteral("20"));
    EXPECT_EQ(param(sent, "_end"), QStringLiteral("30"));
}

TEST_F(NavidromeLists, AnAlbumOfSixHundredSongsComesWholeInTrackOrder)
{
    server.library().addAlbum(QStringLiteral("big"), QStringLiteral("Big Box"), QStringLiteral("ar1"));
    for (int i = 1; i <= 600; ++i)
        server.library().addSong(QStringLiteral("b%1").arg(i), QStringLiteral("Part %1").arg(i), QStringLiteral("big"));
    // The second argument of 20 must not cut the result: all 600 songs are expected.
    const PagedResult<Song> songs = awaitTask(api->getAlbumSongs(QStringLiteral("big"), 20));
    ASSERT_EQ(songs.items.size(), 600);
    EXPECT_EQ(songs.items.first().id, QStringLiteral("b1"));
    EXPECT_EQ(songs.items.last().id, QStringLiteral("b600"));
    const RecordedRequest sent = calls("GET", QStringLiteral("/api/song")).value(0);
    // With _start and _end both 0 the server returns the whole album, not an empty window.
    EXPECT_EQ(param(sent, "_start"), QStringLiteral("0"));
    EXPECT_EQ(param(sent, "_end"), QStringLiteral("0"));
    EXPECT_EQ(param(sent, "album_id"), QStringLiteral("big"));
}

TEST_F(NavidromeLists, ARandomPlaylistPageIsAShuffledWindow)
{
    // Holds the 24 song ids of the library, s1 to s24, as the block to repeat.
    QStringList hundred;
    for (int i = 1; i <= 24; ++i)
        hundred << QStringLiteral("s%1").arg(i);
    QStringList entries;
    // Five rounds give 120 ids, which are then cut to 100. Song ids therefore repeat (entry 25 is
    // s1 again), and only the position tells two entries apart.
    while (entries.size() < 100)
        entries += hundred;
    entries = entries.mid(0, 100);
    server.library().addPlaylist(QStringLiteral("big"), QStringLiteral("Mix"), entries);
    server.library().addPlaylist(QStringLiteral("small"), QStringLiteral("Few"), entries.mid(0, 10));

    PlaylistSongsQuery query{QStringLiteral("big"), 1, 20, {SortCriterion{Sort::random, false}}};
    const PagedResult<Song> page = awaitTask(api->getPlaylistSongs(query));
    const RecordedRequest sent = calls("GET", QStringLiteral("/api/playlist/big/tracks")).value(0);
    // The start is random, so only its bounds can be checked: below 80, a window of 20 stays
    // within the 100 entries.
    const int start = param(sent, "_start").toInt();
    EXPECT_GE(start, 0);
    EXPECT_LT(start, 80);
    EXPECT_EQ(param(sent, "_end").toInt(), start + 20);
    // Even for a random sort the server is asked for playlist order, so the page covers one
    // unbroken run of positions.
    EXPECT_EQ(param(sent, "_sort"), QStringLiteral("id"));
    EXPECT_EQ(param(sent, "playlist_id"), QStringLiteral("big"));
    ASSERT_EQ(page.items.size(), 20);
    QStringList positions;
    for (const Song& song : page.items) {
        // removeId is the position in the playlist counted from 1, hence the - 1: position 25 is
        // entries.at(24), which is s1.
        EXPECT_EQ(song.id, entries.at(song.removeId->toInt() - 1)) << "the song id comes from mediaFileId";
        positions << *song.removeId;
    }
    // Both lists are sorted as text, which puts "10" before "9" in each alike. The comparison thus
    // ignores the order of the page and checks only that each position of the window occurs once.
    positions.sort();
    QStringList window;
    // _start counts from 0 and positions from 1, so a start of 20 covers positions 21 to 40.
    for (int p = start + 1; p <= start + 20; ++p)
        window << QString::number(p);
    window.sort();
    EXPECT_EQ(positions, window);

    // Ten entries are fewer than one page, so there is no room for a random start: the window must
    // begin at 0 or songs would be missing.
    query.playlistId = QStringLiteral("small");
    EXPECT_EQ(awaitTask(api->getPlaylistSongs(query)).items.size(), 10);
    const RecordedRequest small = calls("GET", QStringLiteral("/api/playlist/small/tracks")).value(0);
    EXPECT_EQ(param(small, "_start"), QStringLiteral("0"));
    EXPECT_EQ(param(small, "_end"), QStringLiteral("20"));
}

TEST_F(NavidromeLists, TheArtistRoleGoesOnlyToServersThatKnowIt)
{
    struct Case {
        std::optional<QString> version;
        bool sendsRole;
    };
    // The role is sent from 0.55.0 on. A version that is not known counts as too old, and the
    // suffix in brackets must not disturb the comparison.
    const Case cases[] = {
        {QStringLiteral("0.54.1"), false},
        {QStringLiteral("0.55.0 (abc)"), true},
        {QStringLiteral("0.56.1 (f00)"), true},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.value_or(QStringLiteral("none")).toStdString());
        MusicServerInfo info;
        info.serverVersion = c.version;
        // Replaces the version that logIn stored. The client was built on this config, and the
        // cases work only because it consults the version at the time of the call.
        records.config->info = info;
        server.clearRequests();
        EXPECT_EQ(awaitTask(api->getArtists(ArtistsQuery{})).items.size(), 3);
        EXPECT_EQ(awaitTask(api->getAlbumArtists(ArtistsQuery{})).items.size(), 3);
        const auto sent = calls("GET", QStringLiteral("/api/artist"));
        // The two calls were awaited one after the other, so sent[0] belongs to getArtists and
        // sent[1] to getAlbumArtists.
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].query.hasQueryItem(QStringLiteral("role")), c.sendsRole);
        if (c.sendsRole) {
            EXPECT_EQ(param(sent[0], "role"), QStringLiteral("artist"));
            EXPECT_EQ(param(sent[1], "role"), QStringLiteral("albumartist"));
        }
        EXPECT_EQ(param(sent[1], "_end"), QStringLiteral("500"));
    }
}

TEST_F(NavidromeLists, CoverAddressesOfPlaylistsNeedVersion056)
{
    struct Case {
        std::optional<QString> version;
        bool playlistCover;
    };
    // 0.55.9 lies just below the limit, and an unknown version gives no playlist cover either.
    // Album covers have an address in all three cases.
    const Case cases[] = {
        {QStringLiteral("0.55.9 (abc)"), false},
        {QStringLiteral("0.56.1 (abc)"), true},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.value_or(QStringLiteral("none")).toStdString());
        MusicServerInfo info;
        info.serverVersion = c.version;
        records.config->info = info;
        EXPECT_EQ(api->coverArtUrl(CoverArtRequest{ItemId(QStringLiteral("pl1")), {}, {}, {}, {}, CoverType::playlist})
                      .has_value(),
                  c.playlistCover);
        const auto album = api->coverArtUrl(CoverArtRequest{ItemId(QStringLiteral("al1")), {}, {}, {}, {}, CoverType::album});
        ASSERT_TRUE(album.has_value());
        EXPECT_EQ(QUrlQuery(QUrl(*album)).queryItemValue(QStringLiteral("id")), QStringLiteral("al1"));
    }
    const QUrl stream(api->streamUrl(StreamRequest{ItemId(QStringLiteral("s1"))}));
    EXPECT_EQ(stream.path(), QStringLiteral("/rest/stream"));
    // queryItems keeps the order of the address, which a lookup by key would not show.
    EXPECT_EQ(QUrlQuery(stream).queryItems().first().first, QStringLiteral("u")) << "authentication first";
}

TEST_F(NavidromeLists, ServerStatusCountsTheSongList)
{
    server.library().scanning = true;
    const MusicServerInfo info = awaitTask(api->getServerStatus());
    ASSERT_TRUE(info.scanStatus.has_value());
    // 24 is the number of songs in the library, although a scan is still running.
    EXPECT_EQ(info.scanStatus->count, 24);
    EXPECT_TRUE(info.scanStatus->scanning);
    EXPECT_EQ(info.serverVersion, QStringLiteral("0.53.3 (13af8ed4)"));
    // The status is also written to the config record, where the calls that depend on the version
    // find it.
    EXPECT_EQ(records.config->info, info);
}

TEST_F(NavidromeLists, AnArtistWithBiographyAndSimilarOnesOrNone)
{
    server.library().artist(QStringLiteral("ar1"))->biography = QStringLiteral("Formed in 1999.");
    server.library().artist(QStringLiteral("ar1"))->similarArtistIds = {QStringLiteral("ar3")};
    const auto artist = awaitTask(api->getArtist(QStringLiteral("ar1")));
    ASSERT_TRUE(artist.has_value());
    EXPECT_EQ(artist->name, QStringLiteral("Artist 001"));
    EXPECT_EQ(artist->biography, QStringLiteral("Formed in 1999."));
    ASSERT_EQ(artist->similarArtists->size(), 1u);
    EXPECT_EQ(artist->similarArtists->front().itemId, QStringLiteral("ar3"));

    // An unknown id gives an empty optional, not an exception.
    EXPECT_FALSE(awaitTask(api->getArtist(QStringLiteral("nobody"))).has_value());
}

TEST_F(NavidromeLists, SearchGenresLyricsAndRadio)
{
    // One song, one album and one artist get a matching name, so each result list must hold
    // exactly one. The keyword is in lower case, so the match has to ignore case.
    server.library().song(QStringLiteral("s5"))->title = QStringLiteral("Unique Tune");
    server.library().album(QStringLiteral("al2"))->name = QStringLiteral("Unique Album");
    server.library().artist(QStringLiteral("ar2"))->name = QStringLiteral("Unique Band");
    SearchQuery search;
    search.keyword = QStringLiteral("unique");
    const SearchResult found = awaitTask(api->search(search));
    EXPECT_EQ(found.albums.size(), 1);
    EXPECT_EQ(found.artists.size(), 1);
    EXPECT_EQ(found.songs.size(), 1);

    // Only this album has a genre, so the list has one entry with the album's four songs.
    server.library().album(QStringLiteral("al1"))->genre = QStringLiteral("Jazz");
    const QList<Genre> genres = awaitTask(api->getGenres());
    ASSERT_EQ(genres.size(), 1);
    EXPECT_EQ(genres.first().name, QStringLiteral("Jazz"));
    EXPECT_EQ(genres.first().songCount, 4);
    SongsQuery byGenre;
    // The genre's name serves as its id in the query.
    byGenre.genreId = QStringLiteral("Jazz");
    EXPECT_EQ(awaitTask(api->getSongs(byGenre)).items.size(), 4);

    server.library().song(QStringLiteral("s2"))->lyrics = QStringLiteral("first\nsecond");
    const QList<LyricsInfo> lyrics = awaitTask(api->getLyrics(*awaitTask(api->getSong(QStringLiteral("s2")))));
    ASSERT_EQ(lyrics.size(), 1);
    EXPECT_EQ(lyrics.first().plugin, QStringLiteral("Navidrome API"));
    EXPECT_EQ(lyrics.first().lyric, QStringLiteral("[00:00.000] first\n[00:01.000] second\n"));

    // Stored in reverse order of name, so finding Alpha FM first shows that the list comes back
    // sorted.
    server.radioStations() = {{QStringLiteral("r2"), QStringLiteral("Zeta FM"), QStringLiteral("https://zeta.example"),
                               QStringLiteral("https://zeta.example/live")},
                              {QStringLiteral("r1"), QStringLiteral("Alpha FM"), QStringLiteral("https://alpha.example"),
                               QStringLiteral("https://alpha.example/live")}};
    const PagedResult<RadioStation> stations = awaitTask(api->listRadioStations());
    ASSERT_EQ(stations.items.size(), 2);
    EXPECT_EQ(stations.items.first().name, QStringLiteral("Alpha FM"));
    EXPECT_EQ(stations.total, 2);
    EXPECT_EQ(param(calls("GET", QStringLiteral("/api/radio")).value(0), "_end"), QStringLiteral("200"));
    server.answerNext(QStringLiteral("/api/radio"), 500);
    // A failed read is not an empty list: the radio page offers a retry.
    EXPECT_THROW(awaitTask(api->listRadioStations(2)), HttpError);
}
