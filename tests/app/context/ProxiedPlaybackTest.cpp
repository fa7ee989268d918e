/*
 * Plays songs through a real AppContext against a loopback Subsonic server and checks the proxy
 * address, the cached file, the log and the media session. SetUp prepares settings, server and
 * database; a test then stores a song row, starts it as the queue and polls while moving a fake
 * clock. The song "s1" exists on the server and plays, while "gone" has only a database row, so
 * the engine fails to open its stream.
 */
#include "app/context/AppContext.h"
#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/TransformSettings.h"
#include "model/events/AppEvents.h"
#include "playback/mpv/MpvEngine.h"
#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerController.h"
#include "playback/session/MediaSessionHandler.h"
#include "server/proxy/LocalStreamProxy.h"
#include "server/registry/ServerRegistry.h"
#include "server/subsonic/SubsonicApi.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FileModes.h"
#include "GeneratedAudio.h"
#include "PlaybackSettings.h"
#include "TempAppDirs.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/TestServerRecords.h"
#include "tests/store/support/LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// The application's own player, as the context builds it, streaming a song
// of a loopback Subsonic server with "saveWhenStreaming" on.
class ProxiedPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.settingsStore().openAt(QDir(dirs.root()).filePath(QStringLiteral("settings.json")));
        usePlaybackTestSettings(context.settings(), true);
        TransformSettings& transform = context.settings().transform.get();
        // The first test compares the cached bytes with `audio` and expects a .wav name, so the
        // stream is asked for at origin quality.
        transform.wifiOnlineAudioQuality = AudioQuality::origin;
        transform.songCachePath = songCache;

        FakeSubsonicSong& song = server.library().addSong(QStringLiteral("s1"), QStringLiteral("Tone"), QStringLiteral("al1"));
        song.suffix = QStringLiteral("wav");
        song.contentType = QStringLiteral("audio/wav");
        song.audio = audio;
        const ServerCredentials user = aliceCredentials();
        server.addUser(user.username, user.password);
        installSubsonicApi(context.servers().apiFactories());
        // storeSong() reads the server id from `records`, so they must be filled before a test
        // stores a song.
        records = makeTestServer(MusicServerType::subsonic, QUrl(server.hostUrl()), user);
        attachTestServer(context.servers(), records);
        awaitTask(context.database().open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the store closes while the
        // temporary directory still exists.
        context.settingsStore().close();
    }
    // A one-second WAV song of the server's, stored in the library.
    SongEntity storeSong(const QString& itemId, const QString& title)
    {
        // The row belongs to the attached server, but `itemId` need not exist in that server's
        // library. That is how a test gets a song that cannot be opened.
        SongEntity stored = LibraryFixture::song(itemId, title, records.config->id());
        stored.suffix = QStringLiteral("wav");
        // Matches the one second of sound in `audio`.
        stored.duration = 1;
        awaitTask(SongQueries(context.database()).saveSongsWithLocalState({stored}));
        return stored;
    }
    // The player started with `song` as the whole queue.
    PlaybackSystem& startPlaying(const SongEntity& song)
    {
        PlaybackSystem& playback = context.createPlayback();
        // A failed EXPECT does not leave this helper, so the tests check HasFailure() right after
        // calling it.
        EXPECT_TRUE(awaitTask(playback.start()));
        awaitTask(playback.controller().playQueue(PlayQueue({toQueueSong(song)}, 0, {}, QStringLiteral("q"), PlayMode::all)));
        return playback;
    }

    // Moved on while the test waits: the rename after the download and the
    // notice a second after it run on it.
    ScopedFakeClock clock;
    // Members are built from top to bottom, so `songCache` can read `dirs`. `context`, declared
    // last, is destroyed first, while the server, the directories and the clock still exist.
    TempAppDirs dirs;
    QString songCache = QDir(dirs.root()).filePath(QStringLiteral("song-cache"));
    QByteArray audio = generatedWav(1.0, 8000, 1);
    FakeSubsonicLibraryServer server;
    TestServerRecords records;
    // mpv's null output needs no sound device, and untimed it does not wait for the sound to play
    // in real time.
    AppContext context{AppContext::Options{{{"ao", "null"}, {"ao-null-untimed", "yes"}}}};
};

TEST_F(ProxiedPlaybackTest, ASubsonicSongPlaysThroughTheProxyAndLandsInTheSongCache)
{
    // With this mask alone, new files would usually get 0644 and directories 0755, so the 0600 and
    // 0700 expected below show that the modes are set explicitly.
    const ScopedCreationMask usualMask(022);
    const SongEntity stored = storeSong(QStringLiteral("s1"), QStringLiteral("Tone"));
    QStringList completedStreams;
    QObject listener;
    context.bus().eventsOfType<SongStreamCompletedEvent>().listen(
        &listener, [&](const SongStreamCompletedEvent& event) { completedStreams << event.rowKey.text(); });

    startPlaying(stored);
    ASSERT_FALSE(HasFailure());

    const MpvEngine& engine = context.createMediaEngine();
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(std::chrono::milliseconds(50));
        return engine.completed();
    })) << engine.mediaUrl().toStdString();
    EXPECT_TRUE(engine.mediaUrl().startsWith(
        QStringLiteral("http://127.0.0.1:%1/id/").arg(context.streamProxy().port())))
        << engine.mediaUrl().toStdString();
    const QString cacheFile = QDir(songCache).filePath(stored.rowId + QStringLiteral(".wav"));
    // Waits for both the file and the event, as one may be there before the other. The clock has
    // to keep moving, or the rename would not run.
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(std::chrono::milliseconds(50));
        return QFile::exists(cacheFile) && !completedStreams.isEmpty();
    }));
    QFile cached(cacheFile);
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), audio);
    EXPECT_EQ(completedStreams.first(), stored.rowId);
    EXPECT_EQ(server.callsOf(QStringLiteral("stream")).size(), 1) << "one download, however the engine reads";
    // The cache is the user's alone, whatever the process's creation mask.
    EXPECT_EQ(modeOf(songCache), "0700");
    // QDir::Hidden adds dot files to the list, so a hidden file left in the folder is checked too.
    for (const QString& name : QDir(songCache).entryList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(modeOf(QDir(songCache).filePath(name)), "0600") << name.toStdString();
}

// An address of the proxy opens its stream to any local process while the
// route lives: the engine's failure to open one is logged without its key.
TEST_F(ProxiedPlaybackTest, AFailedProxiedSongIsLoggedWithoutItsRouteKey)
{
    initLogger(true);
    // A failed ASSERT returns from the test at once; the destructor shuts the logger down on that
    // way out as well.
    struct LoggerOff {
        ~LoggerOff() { shutdownLogger(); }
    } loggerOff;
    const SongEntity stored = storeSong(QStringLiteral("gone"), QStringLiteral("Gone"));
    startPlaying(stored);
    ASSERT_FALSE(HasFailure());

    const MpvEngine& engine = context.createMediaEngine();
    QStringList keys;
    QString logged;
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(std::chrono::milliseconds(50));
        // The path "/id/KEY" splits at the slashes into an empty text, "id" and "KEY", so the part
        // from index 2 on is the key. With no address yet the result is empty and is skipped. Keys
        // are gathered on each turn, since the address may change during the wait.
        const QString key = QUrl(engine.mediaUrl()).path().section(u'/', 2);
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
        // Flushed before reading, so that lines still held back are in the text searched below.
        flushLog();
        logged = loadLatestLog().value_or(QString());
        return logged.contains(QStringLiteral("Failed to open http://127.0.0.1"));
    })) << logged.toStdString();
    // With no key gathered, the last loop would check nothing and pass.
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_TRUE(logged.contains(QStringLiteral("/id/***"))) << logged.toStdString();
    for (const QString& key : std::as_const(keys))
        EXPECT_FALSE(logged.contains(key)) << key.toStdString();
}

TEST_F(ProxiedPlaybackTest, TheMediaSessionFollowsThePlayerFromItsStart)
{
    const SongEntity stored = storeSong(QStringLiteral("s1"), QStringLiteral("Tone"));
    startPlaying(stored);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(std::chrono::milliseconds(50));
        // The item is an optional and may be empty at first, so it is tested before its id is
        // read.
        const std::optional<MediaItem>& item = context.mediaSession().mediaItem();
        return item && item->id == stored.rowId;
    }));
    EXPECT_EQ(context.mediaSession().playbackState().processingState, MediaProcessingState::ready);
}

} // namespace
} // namespace vantelo::test
