/*
 * Times how song lists in six reply formats, two in XML and four in JSON, are turned into song
 * records. A generator builds the whole reply in memory as one byte string, and
 * runReplyBenchmark() passes it to a small lambda that parses it and calls the reader under test.
 * The wrapper a generator writes and the path its lambda walks form a pair: rename an element in
 * one and the other has to follow. Parsing sits inside the lambda and is timed, while generating
 * the reply is not.
 */
#include "server/readers/AudioStationReaders.h"
#include "server/readers/EmbyReaders.h"
#include "server/readers/NavidromeReaders.h"
#include "server/readers/PlexReaders.h"
#include "server/readers/SubsonicReaders.h"

#include <benchmark/benchmark.h>

using namespace vantelo;

// Each benchmark parses a generated 10,000-song reply of one server kind and
// reads every song; items_per_second is songs per second.

namespace {

// Some generators also write this count as a literal 10000 in their totals, so a new value has to
// be carried into those strings as well.
constexpr int kSongs = 10'000;

// Every fourth song has a Chinese title and artist, so the pinyin keys cost what they cost.
QByteArray titleOf(int i)
{
    // The text goes into XML attributes and JSON strings without escaping, so it must stay free of
    // quotes, backslashes, ampersands and angle brackets.
    return i % 4 == 0 ? QByteArray("晴天 ") + QByteArray::number(i) : QByteArray("Song number ") + QByteArray::number(i);
}
// Gives 98 different artists: the Chinese one for songs 0, 4, 8 and so on, and "Artist 0" to
// "Artist 96" for the rest. Song 98, for example, gets "Artist 1".
QByteArray artistOf(int i) { return i % 4 == 0 ? QByteArray("周杰伦") : QByteArray("Artist ") + QByteArray::number(i % 97); }

QByteArray subsonicReply()
{
    // The songs sit in randomSongs because BM_ReadSubsonicXmlSongs looks up that child of the
    // root.
    QByteArray out = R"(<?xml version="1.0" encoding="UTF-8"?><subsonic-response xmlns="http://subsonic.org/restapi" status="ok" version="1.16.1"><randomSongs>)";
    for (int i = 0; i < kSongs; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Integer division puts twelve songs in a row on one album: songs 24 to 35 get parent
        // "al2" and "Album 2". The albumId attribute stays "al1" throughout.
        out += R"(<song id="s)" + n + R"(" parent="al)" + QByteArray::number(i / 12) + R"(" isDir="false" title=")" + titleOf(i)
               + R"(" album="Album )" + QByteArray::number(i / 12) + R"(" artist=")" + artistOf(i)
               + R"(" track="3" year="2001" genre="Rock" coverArt="al-1" size="7654321" contentType="audio/mpeg" suffix="mp3" duration="245" bitRate="320" path="Artist/Album/03 - Song.mp3" playCount="4" discNumber="1" created="2024-01-02T03:04:05.000Z" albumId="al1" artistId="ar1" type="music" userRating="4" starred="2024-05-06T07:08:09Z"/>)";
    }
    return out + "</randomSongs></subsonic-response>";
}

QByteArray navidromeReply()
{
    // This reply is a bare array with no wrapper object, so its benchmark hands the parsed root
    // straight to the reader.
    QByteArray out = "[";
    for (int i = 0; i < kSongs; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The comma goes before each song but the first, since JSON allows none after the last
        // element.
        if (i)
            out += ',';
        // The artist is written twice, as the flat field and inside participants, so both places
        // name the same artist for a song.
        out += R"({"id":"mf)" + n + R"(","libraryId":1,"libraryPath":"/music","libraryName":"Music","folderId":"f1","path":"Artist/Album/01 - Song.flac","title":")" + titleOf(i)
               + R"(","album":"Album","artistId":"ar1","artist":")" + artistOf(i)
               + R"(","albumArtistId":"ar1","albumArtist":"Artist","albumId":"al1","hasCoverArt":true,"trackNumber":1,"discNumber":1,"year":2001,"date":"2001","size":31234567,"suffix":"flac","duration":245.32,"bitRate":1012,"sampleRate":44100,"bitDepth":16,"channels":2,"genre":"Rock","orderTitle":"song","orderAlbumName":"album","orderArtistName":"artist","orderAlbumArtistName":"artist","compilation":false,"lyrics":"[]","rgAlbumGain":-7.5,"rgAlbumPeak":0.98,"rgTrackGain":-6.2,"rgTrackPeak":0.95,"createdAt":"2024-01-02T03:04:05.123456Z","updatedAt":"2024-01-02T03:04:05Z","missing":false,"playCount":3,"playDate":"2024-05-06T07:08:09Z","rating":4,"starred":true,"starredAt":"2024-05-06T07:08:09Z","participants":{"artist":[{"id":"ar1","name":")"
               + artistOf(i) + R"("}],"albumartist":[{"id":"ar1","name":"Artist"}]}})";
    }
    return out + "]";
}

QByteArray navidromeSubsonicReply()
{
    // Three nested keys lead to the array, and the benchmark's lookup repeats them in this order.
    QByteArray out = R"({"subsonic-response":{"status":"ok","version":"1.16.1","songsByGenre":{"song":[)";
    for (int i = 0; i < kSongs; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i)
            out += ',';
        // Unlike the XML songs above, these carry a played date but no userRating or starred.
        out += R"({"id":"s)" + n + R"(","parent":"al1","isDir":false,"title":")" + titleOf(i) + R"(","album":"Album","artist":")" + artistOf(i)
               + R"(","track":3,"year":2001,"genre":"Rock","coverArt":"al-1","size":7654321,"contentType":"audio/mpeg","suffix":"mp3","duration":245,"bitRate":320,"path":"Artist/Album/03.mp3","playCount":4,"discNumber":1,"created":"2024-01-02T03:04:05.000Z","albumId":"al1","artistId":"ar1","type":"music","played":"2024-05-06T07:08:09Z"})";
    }
    // Closes the song array, then songsByGenre, subsonic-response and the root object.
    return out + "]}}}";
}

QByteArray embyReply()
{
    QByteArray out = R"({"Items":[)";
    for (int i = 0; i < kSongs; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i)
            out += ',';
        // The deepest of the JSON songs: the file's size and path are found in MediaSources, and
        // its audio and lyric streams one level further down. Ticks are 100 ns long, so 2345000000
        // of them make 234.5 seconds.
        out += R"({"Name":")" + titleOf(i) + R"(","ServerId":"abc","Id":"e)" + n
               + R"(","CanDelete":false,"DateCreated":"2024-01-02T03:04:05.0000000Z","ProductionYear":2019,"IndexNumber":4,"ParentIndexNumber":1,"RunTimeTicks":2345000000,"Type":"Audio","Album":"Album","AlbumId":"alb1","AlbumPrimaryImageTag":"albtag","ArtistItems":[{"Name":")"
               + artistOf(i) + R"(","Id":"ar1"}],"AlbumArtists":[{"Name":"A","Id":"ar1"}],"ImageTags":{"Primary":"songtag"},"UserData":{"PlayCount":5,"IsFavorite":false,"Played":true,"LastPlayedDate":"2024-05-06T07:08:09.0000000Z"},"MediaSources":[{"Id":"src)"
               + n + R"(","Container":"flac","Path":"/music/A/Album/04.flac","Size":31234567,"Bitrate":320500,"MediaStreams":[{"Type":"Audio","Codec":"flac","Index":0},{"Type":"Subtitle","Codec":"lrc","Index":2}]}]})";
    }
    // The total is a literal and has to match kSongs.
    return out + R"(],"TotalRecordCount":10000})";
}

QByteArray plexReply()
{
    // Both size attributes are literals that have to match kSongs.
    QByteArray out = R"(<?xml version="1.0" encoding="UTF-8"?><MediaContainer size="10000" totalSize="10000">)";
    for (int i = 0; i < kSongs; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Details are spread over four nested elements: the title on Track, the bitrate on Media,
        // the file on Part and the gain values on Stream. The duration is in milliseconds, so
        // 269999 is just under 270 seconds.
        out += R"(<Track ratingKey=")" + n + R"(" key="/library/metadata/)" + n + R"(" parentRatingKey="201" grandparentRatingKey="301" type="track" title=")" + titleOf(i)
               + R"(" grandparentTitle=")" + artistOf(i)
               + R"(" parentTitle="Album" parentIndex="1" index="2" parentYear="2003" parentThumb="/library/metadata/201/thumb/1700000000" duration="269999" addedAt="1700000000" lastViewedAt="1700003600" viewCount="7" userRating="8"><Media id="11" duration="269999" bitrate="320" audioChannels="2" audioCodec="mp3" container="mp3"><Part id="21" key="/library/parts/21/1700000000/file.mp3" duration="269999" file="/music/jay/02.mp3" size="10800000" container="mp3"><Stream id="31" streamType="2" selected="1" codec="mp3" index="0" gain="-6.5" peak="0.97" albumGain="-7.25" albumPeak="0.99"/></Part></Media></Track>)";
    }
    return out + "</MediaContainer>";
}

QByteArray audioStationReply()
{
    // The total comes before the songs and is a literal that has to match kSongs.
    QByteArray out = R"({"data":{"offset":0,"total":10000,"songs":[)";
    for (int i = 0; i < kSongs; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i)
            out += ',';
        // Tags, audio properties and rating are separate objects under additional. The gain and
        // peak values are quoted strings here, where the native Navidrome reply has plain numbers.
        out += R"({"id":"music_)" + n + R"(","title":")" + titleOf(i) + R"(","type":"file","path":"/music/a/)" + n
               + R"(.mp3","additional":{"song_tag":{"album":"Album","album_artist":"Artist","artist":")" + artistOf(i)
               + R"(","comment":"","composer":"","disc":1,"genre":"Pop","track":3,"year":2003,"rg_track_gain":"-6.5","rg_track_peak":"0.97","rg_album_gain":"","rg_album_peak":""},"song_audio":{"bitrate":320000,"channel":2,"codec":"mp3","container":"mp3","duration":269,"filesize":10800000,"frequency":44100},"song_rating":{"rating":3}}})";
    }
    return out + R"(]},"success":true})";
}

// The records are freed outside the timed part: reading is what is measured.
template <typename Read>
void runReplyBenchmark(benchmark::State& state, const QByteArray& reply, Read read)
{
    for (auto _ : state) {
        // The parsed document lives inside the lambda and is gone when this returns, so its
        // teardown is timed too and the songs must not point into it.
        auto songs = read(reply);
        // A reader that drops songs would finish sooner and look faster, so a wrong count is
        // reported as an error instead of a time.
        if (songs.size() != kSongs)
            state.SkipWithError("not every song was read");
        state.PauseTiming();
        // Without this assignment the list would be destroyed at the closing brace, after the
        // clock has been started again.
        songs = {};
        state.ResumeTiming();
    }
    // Totals over the whole run, which the library divides by the measured time: 20 iterations
    // count as 200,000 songs.
    state.SetItemsProcessed(state.iterations() * kSongs);
    // The formats differ in length per song, so compare them by songs per second rather than by
    // bytes.
    state.SetBytesProcessed(state.iterations() * reply.size());
}

const QString kServer = QStringLiteral("server-1");

} // namespace

static void BM_ReadSubsonicXmlSongs(benchmark::State& state)
{
    // The reply is built as an argument, before the timed loop starts. The library may call this
    // function several times while it settles on an iteration count, and each call builds the
    // reply anew.
    runReplyBenchmark(state, subsonicReply(), [](const QByteArray& body) {
        const XmlReply reply(body);
        return readSubsonicSongs(reply.root().child("randomSongs"), kServer).items;
    });
}
// No iteration count is fixed, so the library picks one that runs long enough to measure.
BENCHMARK(BM_ReadSubsonicXmlSongs)->Unit(benchmark::kMillisecond);

static void BM_ReadNavidromeNativeSongs(benchmark::State& state)
{
    runReplyBenchmark(state, navidromeReply(), [](const QByteArray& body) {
        const JsonReply reply(body);
        return readNavidromeSongs(reply.root(), kServer).items;
    });
}
BENCHMARK(BM_ReadNavidromeNativeSongs)->Unit(benchmark::kMillisecond);

static void BM_ReadNavidromeSubsonicJsonSongs(benchmark::State& state)
{
    runReplyBenchmark(state, navidromeSubsonicReply(), [](const QByteArray& body) {
        const JsonReply reply(body);
        // value_unsafe() takes the result without checking that the lookup succeeded, so these
        // keys must be the ones navidromeSubsonicReply() writes.
        return readNavidromeSubsonicSongs(reply.root()["subsonic-response"]["songsByGenre"]["song"].value_unsafe(), kServer)
            .items;
    });
}
BENCHMARK(BM_ReadNavidromeSubsonicJsonSongs)->Unit(benchmark::kMillisecond);

static void BM_ReadEmbySongs(benchmark::State& state)
{
    runReplyBenchmark(state, embyReply(), [](const QByteArray& body) {
        const JsonReply reply(body);
        return readEmbySongs(reply.root()["Items"].value_unsafe(), QStringLiteral("lib"), kServer, true).items;
    });
}
BENCHMARK(BM_ReadEmbySongs)->Unit(benchmark::kMillisecond);

static void BM_ReadPlexXmlTracks(benchmark::State& state)
{
    runReplyBenchmark(state, plexReply(), [](const QByteArray& body) {
        const XmlReply reply(body);
        // The Track elements are direct children of the root, so there is no child to look up
        // first.
        return readPlexTracks(reply.root(), QStringLiteral("3"), kServer).items;
    });
}
BENCHMARK(BM_ReadPlexXmlTracks)->Unit(benchmark::kMillisecond);

static void BM_ReadAudioStationSongs(benchmark::State& state)
{
    runReplyBenchmark(state, audioStationReply(), [](const QByteArray& body) {
        const JsonReply reply(body);
        // The array lies under data; the success flag beside it is not looked at here.
        return readAudioStationSongs(reply.root()["data"]["songs"].value_unsafe(), kServer).items;
    });
}
BENCHMARK(BM_ReadAudioStationSongs)->Unit(benchmark::kMillisecond);
