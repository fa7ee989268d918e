/*
 * Checks how plays are reported and how the next song is fetched ahead. The tests publish player
 * and application events, and PlayReportService answers them with calls to a loopback Subsonic
 * server, updates of the library database and files in the song cache. Set-up goes in a fixed
 * order: settings and cache contents first, then connectServer, which creates the service, and
 * then the events. Timers follow the fake clock, while HTTP and database work finishes in real
 * time, so the tests wait for a visible result or settle before they look.
 */
#include "core/settings/TransformSettings.h"
#include "model/events/AppEvents.h"
#include "playback/player/MediaAddressSource.h"
#include "playback/report/PlayReportService.h"
#include "playback/report/SongFileDownload.h"
#include "server/http/HttpClient.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "server/subsonic/SubsonicApi.h"
#include "tests/playback/player/ScriptedPlayback.h"

#include "FakeServerApi.h"
#include "FileModes.h"
#include "GeneratedAudio.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/TestServerRecords.h"

#include <QFile>
#include <taglib/id3v2tag.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/wavfile.h>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

const QString kLyrics = QStringLiteral("[00:01.00]first line");

// A wav whose ID3v2 tag carries `lyrics`.
QByteArray taggedWav(const QString& folder, const QString& lyrics)
{
    const QString path = QDir(folder).filePath(QStringLiteral("tagged.wav"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(generatedWav(0.5, 8000, 1));
    // The file is closed first so that the audio bytes are on disk before TagLib opens the same
    // path.
    out.close();
    {
        TagLib::RIFF::WAV::File file(QFile::encodeName(path).constData());
        auto* frame = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
        frame->setText(TagLib::String(lyrics.toStdString(), TagLib::String::UTF8));
        // The tag takes ownership of the frame, so it isn't deleted here.
        file.ID3v2Tag()->addFrame(frame);
        file.save();
    }
    // The block above has ended, so TagLib has released the file and the bytes read include the
    // saved tag.
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

// The reporter over two scripted back ends, a real library and a loopback
// Subsonic server (or, for the progress reports the Subsonic client filters,
// a client that records every report it is handed).
class PlayReportTest : public ScriptedPlaybackFixture {
protected:
    // The base set-up resets the transform settings to their defaults, so the cache folder and the
    // streaming flag have to be set after it.
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        sections.transform.get().songCachePath = songCache;
        sections.transform.get().saveWhenStreaming = true;
        const ServerCredentials user = aliceCredentials();
        server.addUser(user.username, user.password);
        for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}) {
            FakeSubsonicSong& song = server.library().addSong(id, id.toUpper(), QStringLiteral("al1"));
            song.suffix = QStringLiteral("wav");
            song.contentType = QStringLiteral("audio/wav");
            song.audio = audio;
        }
    }
    void TearDown() override
    {
        // The service holds references to the controller, database and settings, so it goes before
        // the base closes things down.
        service.reset();
        ScriptedPlaybackFixture::TearDown();
    }

    // The API factories have to be installed before the server is attached, and the players set up
    // before the service listens to them. The service comes last and acts as soon as it exists, so
    // whatever it should find at its start must be in place before this call.
    void connectServer(bool recordingClient = false)
    {
        if (recordingClient)
            installFakeServerApis(servers.apiFactories());
        else
            installSubsonicApi(servers.apiFactories());
        records = makeTestServer(MusicServerType::subsonic, QUrl(server.hostUrl()), aliceCredentials());
        attachTestServer(servers, records);
        init();
        service = std::make_unique<PlayReportService>(controller, playerEvents, appBus, servers, database, http,
                                                      sections.transform);
    }

    // Stored songs of the server with their lengths, as queue songs.
    QList<QueueSong> storeSongs(const QList<std::pair<QString, std::chrono::seconds>>& songs)
    {
        // Songs are stored under the attached server's id, which is why connectServer has to run
        // first. This overload hides the base fixture's storeSongs, which takes ids without
        // lengths.
        QList<SongEntity> entities;
        for (const auto& [id, length] : songs) {
            SongEntity s = song(id, id.toUpper(), records.config->id());
            s.duration = length.count();
            s.suffix = QStringLiteral("wav");
            entities.append(s);
        }
        awaitTask(SongQueries(database).saveSongsWithLocalState(entities));
        QList<QueueSong> queue;
        for (const SongEntity& s : entities)
            queue.append(toQueueSong(s));
        return queue;
    }
    // The cast is unchecked and holds only after connectServer(true), which installs the recording
    // client.
    QList<ScrobbleReport>& recordedReports() { return static_cast<FakeServerApi*>(records.config->api())->scrobbles; }
    qint64 serverPlayCount(const QString& id) { return server.library().song(id)->playCount; }
    qint64 localPlayCount(const QueueSong& song)
    {
        // Reads the row afresh from the database, because the QueueSong passed in keeps the values
        // it was made with.
        return awaitTask(SongQueries(database).querySongByKey(song.rowId.text()))->playCount;
    }
    void skipAway(const QueueSong& song, microseconds at)
    {
        // Publishes what the player would say on leaving the song at this position. Nothing has to
        // be playing, so a test can pretend long listening without waiting for it.
        playerEvents.publish(PlayerEvent::ofSongLeft(PlayReportEvent{song.serverId, song.itemId, at, song.duration, true}));
        drainEvents();
    }
    // Lets database and HTTP work already started finish.
    void settle()
    {
        settleDatabase();
        drainEvents();
    }

    QString songCache = QDir(dirs.root()).filePath(QStringLiteral("song-cache"));
    QByteArray audio = generatedWav(0.5, 8000, 1);
    FakeSubsonicLibraryServer server;
    TestServerRecords records;
    ServerRegistry servers;
    NativeHttpClientHolder http;
    // Declared last and therefore destroyed first, ahead of the HTTP client and registry it refers
    // to.
    std::unique_ptr<PlayReportService> service;
};

TEST(PlayEligibility, MoreThanThreeMinutesOrHalfOfASongOverThirtySeconds)
{
    struct Case {
        int lengthSeconds;
        int heardSeconds;
        bool counts;
    };
    // A song has to be longer than 30 s and be heard for more than half its length or for at least
    // 240 s. For 31 s, half is 15.5, so 16 counts. For 600 s, 240 is enough although half would be
    // 300.
    const Case cases[] = {
        {25, 25, false},   // too short, even heard in full
        {30, 30, false},   // "over 30 s" excludes 30
        {31, 16, true},
        {600, 239, false}, // 3:59 of 10 minutes
        {600, 240, true},  // 4:00
        {300, 150, false}, // exactly half
        {300, 151, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayReportService::countsAsPlayed(std::chrono::seconds(c.heardSeconds),
                                                    std::chrono::seconds(c.lengthSeconds)),
                  c.counts)
            << c.lengthSeconds << " s heard " << c.heardSeconds << " s";
}

TEST_F(PlayReportTest, APlayCountsOnTheServerAndInTheLibraryOnlyOnceHeardLongEnough)
{
    connectServer();
    const QList<QueueSong> songs = storeSongs({{"a", 25s}, {"b", 600s}, {"c", 300s}, {"d", 300s}});
    QList<LibraryItemsUpdatedEvent> updates;
    QObject listener;
    appBus.eventsOfType<LibraryItemsUpdatedEvent>().listen(
        &listener, [&](const LibraryItemsUpdatedEvent& event) { updates << event; });

    struct Step {
        int song;
        microseconds at;
        bool counts;
    };
    // Songs b and c are first left just short of their limits, at 239 of 600 s and at exactly half
    // of 300 s, and then just past them. A refused play must not stop a later one of the same song
    // from counting.
    const Step steps[] = {
        {0, 25s, false}, {1, 239s, false}, {2, 150s, false}, {1, 240s, true}, {2, 151s, true},
    };
    qsizetype counted = 0;
    for (const Step& step : steps) {
        skipAway(songs[step.song], step.at);
        // The library announcement comes last, as the quiet time begins.
        if (step.counts) {
            ++counted;
            // The clock may move only after the announcement. Moved earlier, it would pass before
            // the quiet time has begun, and the next submission could fall inside it.
            ASSERT_TRUE(waitUntil([&] { return updates.size() == counted; }));
        }
        settle();
        // Past the quiet time that follows a submission.
        clock->advance(11s);
    }
    EXPECT_EQ(serverPlayCount(QStringLiteral("a")), 0);
    EXPECT_EQ(serverPlayCount(QStringLiteral("b")), 1);
    EXPECT_EQ(serverPlayCount(QStringLiteral("c")), 1);
    // Song b was submitted in the fourth step. The clock moved 11 s after that step and 11 s after
    // the fifth, so the play is dated 22 s back.
    EXPECT_EQ(server.library().song(QStringLiteral("b"))->played, clock->now().addSecs(-22).toUTC());
    EXPECT_EQ(localPlayCount(songs[0]), 0);
    EXPECT_EQ(localPlayCount(songs[1]), 1);
    EXPECT_EQ(localPlayCount(songs[2]), 1);
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates[0].songs->first().id, QStringLiteral("b"));
    EXPECT_EQ(updates[0].songs->first().playCount, 1);
}

TEST_F(PlayReportTest, TwoSkipsWithinTenSecondsSubmitOnce)
{
    connectServer();
    const QList<QueueSong> songs = storeSongs({{"a", 300s}, {"b", 300s}, {"c", 300s}});
    int updates = 0;
    QObject listener;
    appBus.eventsOfType<LibraryItemsUpdatedEvent>().listen(&listener,
                                                                   [&](const LibraryItemsUpdatedEvent&) { ++updates; });
    // Both skips are past half of 300 s and would count by themselves, so the second can be
    // dropped only because it comes 5 s after the first.
    skipAway(songs[0], 200s);
    clock->advance(5s);
    skipAway(songs[1], 200s);
    // The library announcement comes last, as the quiet time begins.
    ASSERT_TRUE(waitUntil([&] { return updates == 1; }));
    // Gives a wrong second submission the chance to reach the server before the counts are read.
    settle();
    EXPECT_EQ(serverPlayCount(QStringLiteral("a")), 1);
    EXPECT_EQ(serverPlayCount(QStringLiteral("b")), 0);

    // Ten seconds after the submission.
    clock->advance(10s);
    skipAway(songs[2], 200s);
    EXPECT_TRUE(waitUntil([&] { return serverPlayCount(QStringLiteral("c")) == 1; }));
}

TEST_F(PlayReportTest, ThePlayingSongIsReportedToTheServerAsNowPlaying)
{
    connectServer();
    const QList<QueueSong> songs = storeSongs({{"a", 300s}});
    play(songs);
    // The scripted back end doesn't play by itself. The test sets its state and then publishes the
    // event that a real player would send.
    local.playing = true;
    playerEvents.publish(PlayerEvent::ofAudioInfo(songs[0]));
    EXPECT_TRUE(waitUntil([&] { return server.nowPlaying() == QStringList{QStringLiteral("a")}; }));
    // Announcing the current song must not be taken for a finished play.
    EXPECT_EQ(serverPlayCount(QStringLiteral("a")), 0);
}

TEST_F(PlayReportTest, APauseIsReportedAtOnceAndTheTickReportsOnlyWhilePlaying)
{
    connectServer(true);
    const QList<QueueSong> songs = storeSongs({{"a", 300s}});
    play(songs);
    local.playing = true;
    // The report takes its position from the back end, so this value should appear in it
    // unchanged.
    local.at = 20s;
    playerEvents.publish(PlayerEvent::ofAudioInfo(songs[0]));
    drainEvents();
    ASSERT_EQ(recordedReports().size(), 1);
    EXPECT_FALSE(recordedReports()[0].paused);
    EXPECT_EQ(recordedReports()[0].song.id, QStringLiteral("a"));
    EXPECT_EQ(recordedReports()[0].position, 20s);

    clock->advance(10s);
    drainEvents();
    ASSERT_EQ(recordedReports().size(), 2) << "every 10 s while playing";

    // The back end's state changes before the event goes out, so whoever asks it while handling
    // the event finds it paused already.
    local.playing = false;
    playerEvents.publish(PlayerEvent::ofPlaying(false));
    drainEvents();
    ASSERT_EQ(recordedReports().size(), 3);
    EXPECT_TRUE(recordedReports()[2].paused);
    // Four intervals of 10 s pass, so a timer still reporting would add to the count.
    clock->advance(40s);
    drainEvents();
    EXPECT_EQ(recordedReports().size(), 3) << "not again while paused";

    local.playing = true;
    playerEvents.publish(PlayerEvent::ofPlaying(true));
    drainEvents();
    ASSERT_EQ(recordedReports().size(), 4);
    EXPECT_FALSE(recordedReports()[3].paused);
    settle();
}

TEST_F(PlayReportTest, InternetRadioIsNeverReported)
{
    connectServer(true);
    QList<QueueSong> songs = storeSongs({{"a", 300s}});
    // A stream address of its own marks the song as radio. Its id and length stay those of a
    // stored song, so this field alone has to keep it from being reported.
    songs[0].streamUrl = QStringLiteral("http://127.0.0.1:9/radio");
    play(songs);
    local.playing = true;
    local.at = 250s;
    playerEvents.publish(PlayerEvent::ofAudioInfo(songs[0]));
    // Audio info, a speed change and two 10 s intervals are tried here, and none may lead to a
    // report.
    playerEvents.publish(PlayerEvent::ofSpeed(1.5));
    clock->advance(20s);
    drainEvents();
    EXPECT_TRUE(recordedReports().isEmpty());
}

TEST_F(PlayReportTest, TheNextSongIsTouchedEachMinuteUnlessSongsAreSavedWhileStreaming)
{
    sections.transform.get().saveWhenStreaming = false;
    connectServer();
    const QList<QueueSong> songs = storeSongs({{"a", 300s}, {"b", 300s}});
    play(songs);
    local.playing = true;
    playerEvents.publish(PlayerEvent::ofAudioInfo(songs[0]));
    drainEvents();
    // Counts HEAD requests for song b alone. The stream calls may include others, such as GET
    // requests or those for a different song.
    const auto headsOfB = [&] {
        int count = 0;
        for (const RecordedRequest& request : server.callsOf(QStringLiteral("stream")))
            count += request.method == "HEAD" && request.params().queryItemValue(QStringLiteral("id")) == "b";
        return count;
    };
    clock->advance(60s);
    ASSERT_TRUE(waitUntil([&] { return headsOfB() == 1; }));

    // The service refers to the live settings, so the change applies without creating it again.
    // The next minute then passes without a second HEAD request.
    sections.transform.get().saveWhenStreaming = true;
    clock->advance(60s);
    settle();
    EXPECT_EQ(headsOfB(), 1);
}

TEST_F(PlayReportTest, AStreamedSongPrecachesTheNextOneAndAnnouncesItsTagLyrics)
{
    // Under this mask a file made with the usual mode would be 0644. The 0600 checked below
    // therefore has to be set by the code that writes the cache.
    const ScopedCreationMask usualMask(022);
    // Song b gets audio with lyrics in its tag, so the lyrics announced later can come from the
    // downloaded file.
    server.library().song(QStringLiteral("b"))->audio = taggedWav(dirs.root(), kLyrics);
    connectServer();
    const QList<QueueSong> songs = storeSongs({{"a", 300s}, {"b", 300s}});
    play(songs);
    QList<SongLyricsFoundEvent> found;
    QObject listener;
    appBus.eventsOfType<SongLyricsFoundEvent>().listen(
        &listener, [&](const SongLyricsFoundEvent& event) { found << event; });

    // The event stands for the end of streaming the current song a, and the following song b is
    // then downloaded.
    appBus.publishEvent(SongStreamCompletedEvent{songs[0].rowId});
    const QString cacheFile = songCacheFile(servers, sections.transform, connectivity, songs[1]);
    // Waits for both the file and the lyrics, since the file may well be there before its tag has
    // been read.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(cacheFile) && !found.isEmpty(); }));
    QFile cached(cacheFile);
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), server.library().song(QStringLiteral("b"))->audio);
    EXPECT_EQ(modeOf(cacheFile), "0600") << "the cache is the user's alone";
    // The download is written under the .temp name, which must be gone once the song has its final
    // name.
    EXPECT_FALSE(QFile::exists(cacheFile + QStringLiteral(".temp")));
    EXPECT_EQ(found[0].rowKey, songs[1].rowId);
    EXPECT_FALSE(found[0].overwrite);
    EXPECT_TRUE(found[0].lyrics.contains(QStringLiteral("first line")));

    // A completed stream of another song than the current one starts nothing.
    server.clearRequests();
    appBus.publishEvent(SongStreamCompletedEvent{songs[1].rowId});
    settle();
    EXPECT_TRUE(server.callsOf(QStringLiteral("stream")).isEmpty());
}

TEST_F(PlayReportTest, AServerErrorAnsweredWith200LeavesNoFileBehind)
{
    connectServer();
    // The error comes as a normal reply whose body isn't audio, so the status code alone can't
    // keep it out of the cache.
    server.overrideMethod(QStringLiteral("stream"),
                          [this](const RecordedRequest&) { return server.failure(70, QStringLiteral("not found")); });
    const QList<QueueSong> songs = storeSongs({{"a", 300s}, {"b", 300s}});
    play(songs);
    appBus.publishEvent(SongStreamCompletedEvent{songs[0].rowId});
    // Waits for the request first. Without it the file checks could pass simply because no
    // download had started.
    ASSERT_TRUE(waitUntil([&] { return !server.callsOf(QStringLiteral("stream")).isEmpty(); }));
    settle();
    const QString cacheFile = songCacheFile(servers, sections.transform, connectivity, songs[1]);
    EXPECT_FALSE(QFile::exists(cacheFile));
    EXPECT_FALSE(QFile::exists(cacheFile + QStringLiteral(".temp")));
}

TEST_F(PlayReportTest, ADownloadCancelledBeforeItsReplyWritesNothing)
{
    connectServer();
    server.quirks().replyDelayMs.insert(QStringLiteral("stream"), 1000);
    const QList<QueueSong> songs = storeSongs({{"a", 300s}});
    const QString target = QDir(songCache).filePath(QStringLiteral("x.wav.temp"));
    DownloadCancelHandle cancel;
    std::optional<bool> result;
    // The coroutine works on the lambda's captures, so `run` is kept in a named variable that
    // lives until the download has ended.
    auto run = [&]() -> QCoro::Task<> {
        QCoro::Task<bool> download = downloadToFile(http.nativeHttpClient(), songStreamUrl(servers, sections.transform, connectivity, songs[0]), {},
                                                    target, cancel);
        result = co_await std::move(download);
    };
    QCoro::Task<> running = run();
    // The request has arrived and its reply is held back for a second, so the cancel falls between
    // the two.
    ASSERT_TRUE(waitUntil([&] { return !server.callsOf(QStringLiteral("stream")).isEmpty(); }));
    cancel.cancel();
    // The clock moves with each check, so that work waiting on it can go on and the cancelled
    // download can return its result.
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(100ms);
        return result.has_value();
    }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(PlayReportTest, LeftoverPartialDownloadsGoAtStartButSubFoldersAndSongsStay)
{
    // Creates the cache folder along with the sub folder, since the service hasn't run yet and
    // `touch` makes no folders.
    QDir(songCache).mkpath(QStringLiteral("sub"));
    const auto touch = [&](const QString& name) {
        QFile file(QDir(songCache).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    };
    touch(QStringLiteral("subsonic_S1_a.wav.temp"));
    touch(QStringLiteral("subsonic_S1_a.wav"));
    touch(QStringLiteral("sub/subsonic_S1_b.wav.temp"));
    touch(QStringLiteral("notes.temp")); // a file of the user's in a folder they chose
    // The clean-up begins when the service is created, so the four files have to exist before this
    // call.
    connectServer();
    drainEvents();
    EXPECT_FALSE(QFile::exists(QDir(songCache).filePath(QStringLiteral("subsonic_S1_a.wav.temp"))));
    EXPECT_TRUE(QFile::exists(QDir(songCache).filePath(QStringLiteral("subsonic_S1_a.wav"))));
    EXPECT_TRUE(QFile::exists(QDir(songCache).filePath(QStringLiteral("sub/subsonic_S1_b.wav.temp"))));
    // The name ends in .temp but lacks the form of a cached song's name, so the ending alone must
    // not get a file deleted.
    EXPECT_TRUE(QFile::exists(QDir(songCache).filePath(QStringLiteral("notes.temp"))));
}

} // namespace
} // namespace vantelo::test
