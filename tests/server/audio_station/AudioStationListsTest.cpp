/*
 * Runs the Audio Station client against a fake station and checks two sides of a call: the request
 * that was recorded and the result or library state that came of it. The fixture logs in and then
 * empties the request log, so a test sees just its own calls. Tests run once per path layout,
 * which is why expected paths are asked of the fake and not written out. Album and artist ids are
 * md5 digests of names, and several tests depend on how the client gets from such an id back to a
 * name.
 */
#include "tests/server/audio_station/AudioStationFixture.h"

#include "core/text/Digest.h"
#include "server/covers/CoverCacheKey.h"

#include <functional>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// GoogleTest adds this text to the test name, where it allows only letters, digits and
// underscores.
std::string layoutName(const ::testing::TestParamInfo<FakeStationLayout>& info)
{
    return info.param == FakeStationLayout::scriptPerApi ? "ScriptPerApi" : "SharedScript";
}

// Each operation against both path layouts of the station.
class StationLists : public StationClientTest, public ::testing::WithParamInterface<FakeStationLayout> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already be
    // used here. A failed login in SetUp is a fatal failure, and the test body is then skipped.
    StationLists() : StationClientTest(GetParam()) {}
    void SetUp() override { logIn(); }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Layouts, StationLists,
                         ::testing::Values(FakeStationLayout::scriptPerApi, FakeStationLayout::sharedScript),
                         layoutName);

TEST_P(StationLists, EveryOperationCallsItsApiMethodAndVersion)
{
    // The client's id for an album or artist is the digest of its name, so the test can compute it
    // without listing anything first.
    const QString albumId = md5Hex(QStringLiteral("Album 0002"));
    const QString artistId = md5Hex(QStringLiteral("Artist 001"));
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* api;
        const char* method;
        const char* version;
        QByteArray httpMethod;
    };
    // The order of the rating and star cases matters: both write to s3, first 4 and then 5, and
    // the check after the loop reads the 5.
    const Case cases[] = {
        {"status", [&] { awaitTask(api->getServerStatus()); }, "SYNO.AudioStation.Info", "getinfo", "1", "GET"},
        {"songs", [&] { awaitTask(api->getSongs(SongsQuery{})); }, "SYNO.AudioStation.Song", "list", "3", "POST"},
        {"albums", [&] { awaitTask(api->getAlbums(AlbumsQuery{})); }, "SYNO.AudioStation.Album", "list", "3", "POST"},
        {"album", [&] { EXPECT_TRUE(awaitTask(api->getAlbum(albumId))); }, "SYNO.AudioStation.Album", "list", "3", "POST"},
        {"album songs", [&] { EXPECT_EQ(awaitTask(api->getAlbumSongs(albumId, 0)).items.size(), 4); },
         "SYNO.AudioStation.Song", "list", "3", "GET"},
        {"artists", [&] { EXPECT_EQ(awaitTask(api->getArtists(ArtistsQuery{})).items.size(), 3); },
         "SYNO.AudioStation.Search", "list", "1", "POST"},
        {"artists by name", [&] { awaitTask(api->getArtists(ArtistsQuery{1, 20, {}, QStringLiteral("002")})); },
         "SYNO.AudioStation.Artist", "list", "3", "POST"},
        {"artist", [&] { EXPECT_TRUE(awaitTask(api->getArtist(artistId))); }, "SYNO.AudioStation.Artist", "list", "3", "POST"},
        {"genres", [&] { awaitTask(api->getGenres()); }, "SYNO.AudioStation.Genre", "list", "3", "POST"},
        {"folder", [&] { EXPECT_EQ(awaitTask(api->getFolder(FolderQuery{})).items.size(), 3); },
         "SYNO.AudioStation.Folder", "list", "2", "POST"},
        {"search", [&] { EXPECT_EQ(awaitTask(api->search(SearchQuery{QStringLiteral("Song 00003")})).songs.size(), 1); },
         "SYNO.AudioStation.Search", "list", "1", "POST"},
        {"playlists", [&] { awaitTask(api->getPlaylists()); }, "SYNO.AudioStation.Playlist", "list", "2", "GET"},
        {"song", [&] { EXPECT_EQ(awaitTask(api->getSong(QStringLiteral("s3")))->title, QStringLiteral("Song 00003")); },
         "SYNO.AudioStation.Song", "getinfo", "3", "GET"},
        {"rating", [&] { EXPECT_TRUE(awaitTask(api->setRating(ItemTarget{ItemId(QStringLiteral("s3"))}, 4))); },
         "SYNO.AudioStation.Song", "setrating", "3", "POST"},
        {"star", [&] { EXPECT_TRUE(awaitTask(api->star(ItemTarget{ItemId(QStringLiteral("s3"))}))); },
         "SYNO.AudioStation.Song", "setrating", "3", "POST"},
        {"lyrics", [&] { awaitTask(api->getLyrics(*awaitTask(api->getSong(QStringLiteral("s3"))))); },
         "SYNO.AudioStation.LyricsSearch", "searchlyrics", "2", "POST"},
    };
    // The log is emptied before a case runs, so the last matching call belongs to that case. A
    // case may make other calls too: lyrics first fetches the song, but only calls to the named
    // API and method are compared. The emptiness check must stop the test, because last() needs a
    // non-empty list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        c.run();
        const QList<RecordedRequest> made = calls(c.api, c.method);
        ASSERT_FALSE(made.isEmpty());
        EXPECT_EQ(param(made.last(), "version"), QString::fromLatin1(c.version));
        EXPECT_EQ(made.last().method, c.httpMethod);
        EXPECT_EQ(made.last().path, QStringLiteral("/webapi/") + server.pathOf(QString::fromLatin1(c.api)));
    }
    EXPECT_EQ(server.library().song(QStringLiteral("s3"))->userRating, 5) << "a star is rating 5";
    // The call gives an empty list here even though s3 exists in the library.
    EXPECT_TRUE(awaitTask(api->getSimilarSongs(QStringLiteral("s3"), 5)).isEmpty());
}

TEST_P(StationLists, StarredFilterAndUnstarAsRatings)
{
    // Starring is stored as rating 5, so the favourites filter goes out as a rating filter of 5
    // and finds just s2. Unstarring writes rating 0.
    EXPECT_TRUE(awaitTask(api->star(ItemTarget{ItemId(QStringLiteral("s2"))})));
    SongsQuery starred;
    starred.favoritesOnly = true;
    const PagedResult<Song> page = awaitTask(api->getSongs(starred));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_TRUE(page.items.first().starred);
    EXPECT_EQ(param(calls("SYNO.AudioStation.Song", "list").last(), "rating_filter"), QStringLiteral("5"));
    EXPECT_TRUE(awaitTask(api->unstar(ItemTarget{ItemId(QStringLiteral("s2"))})));
    EXPECT_EQ(server.library().song(QStringLiteral("s2"))->userRating, 0);
}

TEST_P(StationLists, RandomPageOfALibrarySmallerThanThePageIsTheNormalFirstPage)
{
    // Swapping the library after login is enough, since the client asks for the total when it
    // needs it. With 5 songs and a page of 20 there is no room for a random offset, so the window
    // starts at 0 and all 5 songs come back.
    server.library() = FakeSubsonicLibrary::generated(1, 1, 5);
    SongsQuery query;
    query.random = true;
    query.pageSize = 20;
    const PagedResult<Song> page = awaitTask(api->getSongs(query));
    EXPECT_EQ(page.items.size(), 5);
    const QList<RecordedRequest> lists = calls("SYNO.AudioStation.Song", "list");
    ASSERT_EQ(lists.size(), 2) << "one song for the total, then the page";
    EXPECT_EQ(param(lists.at(0), "limit"), QStringLiteral("1"));
    EXPECT_EQ(param(lists.at(1), "offset"), QStringLiteral("0"));
    EXPECT_EQ(param(lists.at(1), "limit"), QStringLiteral("20"));
}

TEST_P(StationLists, RandomWindowOfALargeLibraryStaysInside)
{
    SongsQuery query;
    // Random order can be asked for as a sort as well as by the random flag. The client turns it
    // into a random window and does not send "random" as the station's sort key.
    query.sorts = {SortCriterion{Sort::random, false}};
    query.pageSize = 10;
    const PagedResult<Song> page = awaitTask(api->getSongs(query));
    EXPECT_EQ(page.items.size(), 10);
    const RecordedRequest window = calls("SYNO.AudioStation.Song", "list").last();
    // The library holds 3 * 2 * 4 = 24 songs. A full page of 10 can start at 14 at the latest,
    // covering positions 14 to 23; a later start would return fewer than 10. The bound holds
    // whichever offset is drawn.
    EXPECT_LE(param(window, "offset").toInt(), 24 - 10);
    EXPECT_NE(param(window, "sort_by"), QStringLiteral("random"));
}

TEST_P(StationLists, AlbumSongsByDigestIdListTheAlbumsOnceForTheName)
{
    // A digest cannot be turned back into a name, so the client lists the albums, finds the one
    // whose name has this digest and sends that name as the song filter.
    const PagedResult<Song> songs = awaitTask(api->getAlbumSongs(md5Hex(QStringLiteral("Album 0003")), 0));
    ASSERT_EQ(songs.items.size(), 4);
    for (const Song& song : songs.items)
        EXPECT_EQ(song.album, QStringLiteral("Album 0003"));
    EXPECT_EQ(param(calls("SYNO.AudioStation.Song", "list").last(), "album"), QStringLiteral("Album 0003"));
    EXPECT_EQ(calls("SYNO.AudioStation.Album", "list").size(), 1);

    server.clearRequests();
    // Album 0004 was never asked for, but its name came with the listing made for Album 0003, so
    // this lookup needs no album call.
    EXPECT_EQ(awaitTask(api->getAlbumSongs(md5Hex(QStringLiteral("Album 0004")), 0)).items.size(), 4);
    EXPECT_TRUE(calls("SYNO.AudioStation.Album").isEmpty()) << "names read before are known";

    server.clearRequests();
    SongsQuery unknown;
    unknown.albumId = md5Hex(QStringLiteral("No such album"));
    // Both ways of asking for an album's songs must stop at the unresolved id. Sending the song
    // request without an album name would return songs of other albums.
    EXPECT_TRUE(awaitTask(api->getSongs(unknown)).items.isEmpty());
    EXPECT_TRUE(awaitTask(api->getAlbumSongs(md5Hex(QStringLiteral("No such album")), 0)).items.isEmpty());
    EXPECT_TRUE(calls("SYNO.AudioStation.Song").isEmpty()) << "an unknown id never lists every song";
}

TEST_P(StationLists, ClosestArtistNameWinsAndAnUnknownIdFindsNone)
{
    // "Abba Gold" is added first and contains the searched name, so taking the first partial match
    // would return the wrong artist. The result has to be the one whose whole name fits the id.
    FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("a1"), QStringLiteral("Abba Gold"));
    library.addArtist(QStringLiteral("a2"), QStringLiteral("Abba"));
    library.addArtist(QStringLiteral("a3"), QStringLiteral("Bjorn"));
    server.library() = library;
    const std::optional<Artist> abba = awaitTask(api->getArtist(md5Hex(QStringLiteral("Abba"))));
    ASSERT_TRUE(abba);
    EXPECT_EQ(abba->name, QStringLiteral("Abba"));
    EXPECT_EQ(param(calls("SYNO.AudioStation.Artist", "list").last(), "filter"), QStringLiteral("Abba"));

    // No artist name has this digest, so the result is an empty optional and not the nearest name.
    EXPECT_FALSE(awaitTask(api->getArtist(md5Hex(QStringLiteral("Nobody")))));
}

TEST_P(StationLists, SongListFailureIsPassedOn)
{
    // The failure is set for the next request to the song path, after the login is done. The
    // station's error 500 must reach the caller as "SU_500" and not as an empty page.
    server.interceptNext(QStringLiteral("/webapi/") + server.pathOf(QStringLiteral("SYNO.AudioStation.Song")),
                         FakeAudioStationServer::failure(500));
    const HttpError failed = failureOf(api->getSongs(SongsQuery{}));
    ASSERT_TRUE(failed.error());
    EXPECT_EQ(failed.error()->code(), QStringLiteral("SU_500"));
}

TEST_P(StationLists, StreamAndCoverAddresses)
{
    const QString sid = records.credentials().audioStationToken->sid;
    // Ten known bytes, so that the range request further down can be checked by content.
    server.library().song(QStringLiteral("s1"))->audio = QByteArray("0123456789");
    struct Case {
        QString id;
        AudioQuality quality;
        QString pathEnd;
        QString method;
        std::optional<QString> bitrate;
    };
    // Original quality streams the file as it is and sends no bitrate. High quality is transcoded
    // to mp3 at 320000. The id "music_v_1" is transcoded even at original quality, with "0000" as
    // its bitrate.
    const Case cases[] = {
        {QStringLiteral("s1"), AudioQuality::origin, QString(), QStringLiteral("stream"), std::nullopt},
        {QStringLiteral("s1"), AudioQuality::high, QStringLiteral("/0.mp3"), QStringLiteral("transcode"), QStringLiteral("320000")},
        {QStringLiteral("music_v_1"), AudioQuality::origin, QStringLiteral("/0.mp3"), QStringLiteral("transcode"), QStringLiteral("0000")},
    };
    for (const Case& c : cases) {
        const QUrl url(api->streamUrl(StreamRequest{ItemId(c.id), AudioFormat::origin, std::nullopt, c.quality}));
        SCOPED_TRACE(url.toString().toStdString());
        const QUrlQuery query(url);
        EXPECT_EQ(url.path(), QStringLiteral("/webapi/") + server.pathOf(QStringLiteral("SYNO.AudioStation.Stream")) + c.pathEnd);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("method")), c.method);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("_sid")), sid);
        // Compares presence first, because queryItemValue gives an empty string for a missing item
        // as well as for an empty one.
        EXPECT_EQ(query.hasQueryItem(QStringLiteral("bitrate")), c.bitrate.has_value());
        if (c.bitrate) {
            EXPECT_EQ(query.queryItemValue(QStringLiteral("bitrate")), *c.bitrate);
        }
    }

    // The station answers byte ranges of the stream.
    HttpRequest range = HttpRequest::get(QUrl(api->streamUrl(StreamRequest{ItemId(QStringLiteral("s1"))})));
    // Both ends of a byte range are included, so 2-5 is four bytes: "2345" out of "0123456789".
    // Status 206 marks a partial reply.
    range.headers.set("range", "bytes=2-5");
    const HttpResponse part = awaitTask(http.retry->send(range));
    EXPECT_EQ(part.statusCode, 206);
    EXPECT_EQ(part.body, QByteArray("2345"));

    // The names hold characters with a meaning in addresses. An unescaped "&" in "A & B" would end
    // the album name early and start another parameter.
    CoverArtRequest album{ItemId(), QStringLiteral("A & B"), {QStringLiteral("C/D")}};
    album.type = CoverType::album;
    const QString albumCover = *api->coverArtUrl(album);
    EXPECT_TRUE(albumCover.contains(QStringLiteral("album_name=A%20%26%20B&album_artist_name=C%2FD&_sid=")));
    EXPECT_TRUE(albumCover.endsWith(QStringLiteral("&_sid=") + sid));
    // The cover address ends in the session id, which changes with a new login. The cache key
    // leaves it out but keeps the album name, so that different albums do not share a key.
    const QString cacheKey = cacheKeyForUrl(albumCover, MusicServerType::audioStation, records.config->id());
    EXPECT_FALSE(cacheKey.contains(sid)) << "a new session finds the same cover";
    EXPECT_TRUE(cacheKey.contains(QStringLiteral("album_name=")));
    CoverArtRequest playlist{ItemId(QStringLiteral("p"))};
    playlist.type = CoverType::playlist;
    // A playlist has no cover address here, even with an id given.
    EXPECT_FALSE(api->coverArtUrl(playlist));
}

TEST_P(StationLists, FolderListingsFollowTheFirstOrderedSort)
{
    struct Case {
        const char* name;
        QList<SortCriterion> sorts;
        const char* sortBy;
        const char* direction;
    };
    // The first sort that is not random decides: recentAdd becomes "time", and its true flag
    // becomes "DESC". With nothing left after skipping random, the listing falls back to title,
    // ascending.
    const Case cases[] = {
        {"none: by title", {}, "title", "ASC"},
        {"random skipped", {{Sort::random, false}, {Sort::recentAdd, true}}, "time", "DESC"},
        {"only random: by title", {{Sort::random, false}}, "title", "ASC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderQuery query;
        query.sorts = c.sorts;
        EXPECT_EQ(awaitTask(api->getFolder(query)).items.size(), 3);
        // The log is not emptied between cases, so the newest folder call is the one to look at.
        const RecordedRequest made = calls("SYNO.AudioStation.Folder", "list").last();
        EXPECT_EQ(param(made, "sort_by"), QString::fromLatin1(c.sortBy));
        EXPECT_EQ(param(made, "sort_direction"), QString::fromLatin1(c.direction));
    }
}
