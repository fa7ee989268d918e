/*
 * Plays generated songs through the fixture's controller, local player and engine, then checks
 * what comes out in the queue, the event bus, the log, the settings store and the captured sound.
 * Tests that restore a saved queue must write the database order and the settings before start().
 * Results arrive through the event loop, so a test first waits for a visible sign (a log line, an
 * open count, an engine state) and only then checks that nothing more happened. The audio session
 * and the fade and error rules are tested without the fixture.
 */
#include "PcmCapture.h"
#include "PlaybackHarness.h"

#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "GeneratedAudio.h"
#include "core/text/ToastCenter.h"
#include "playback/player/PlaybackMessages.h"
#include "tests/server/core/LoggedLines.h"

#include <QFile>
#include <cmath>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// PlayMode::all does not wrap here: after the second song the index stays at 1 and playback stops.
TEST_F(PlaybackFixture, CompletionPlaysTheNextSongAndTheLastOnePauses)
{
    start();
    const QList<QueueSong> songs = storeSongs({{"one", 0.3}, {"two", 0.3}});
    QList<PlayReportEvent> completed;
    QObject context;
    // Listens before playQueue, so the completion of a song of only 0.3 s cannot be missed. Events
    // without the completed flag are left out of the count.
    trackCompletedEvents(playerEvents).listen(&context, [&](const PlayReportEvent& e) {
        if (e.completed)
            completed << e;
    });
    awaitTask(controller->playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q"), PlayMode::all)));
    ASSERT_TRUE(waitUntil([&] { return completed.size() == 2; }));
    EXPECT_EQ(completed[0].itemId, ItemId(QStringLiteral("one")));
    EXPECT_EQ(completed[1].itemId, ItemId(QStringLiteral("two")));
    EXPECT_EQ(controller->queue()->currentIndex(), 1);
    // The pause may follow the last completion event by some turns of the loop, hence the wait. A
    // third open after it would mean the queue had started over.
    ASSERT_TRUE(waitUntil([&] { return !local->wantPlaying() && !engine->playing(); }));
    EXPECT_EQ(addresses.opens, 2);
}

TEST_F(PlaybackFixture, SavedPositionIsAppliedOnceAfterTheFirstBuffering)
{
    const QList<QueueSong> songs = storeSongs({{"book", 100}});
    awaitTask(SongQueries(database).saveQueueOrder({songs[0].rowId.text()}));
    // The saved JSON gets an empty song list; the songs come from the queue order in the database,
    // and the order {0} fits its single row. The position is in milliseconds: 95000 is 95 s into a
    // song of 100 s.
    settingsStore.savedPlayQueue() = PlayQueue({}, 0, {0}, QStringLiteral("q"), PlayMode::all, 95000).toJson();
    LoggedLines log;
    start({{"ao", "null"}});
    ASSERT_TRUE(controller->queue());
    ASSERT_TRUE(waitUntil([&] { return log.text().contains(QStringLiteral("[player]恢复播放进度完成")); }));
    EXPECT_NEAR(std::chrono::duration<double>(engine->position()).count(), 95.0, 1.0);
    EXPECT_FALSE(engine->playing());
    // One logged seek shows that the position is not applied again when buffering ends later on.
    EXPECT_EQ(log.text().count(QStringLiteral("[player]跳转至：")), 1);
}

// Two restores in one test: an order that does not fit the stored songs gives no queue, and a
// fitting one at position 0 gives a queue without any seek.
TEST_F(PlaybackFixture, SavedPositionZeroIsNeverSoughtAndAMismatchedQueueIsNotRestored)
{
    const QList<QueueSong> songs = storeSongs({{"a", 1}, {"b", 1}});
    awaitTask(SongQueries(database).saveQueueOrder({songs[0].rowId.text()}));
    settingsStore.savedPlayQueue() = PlayQueue({}, 0, {0, 1}, QStringLiteral("q"), PlayMode::all, 5000).toJson();
    start();
    EXPECT_FALSE(controller->queue()) << "one stored song for an order of two";

    // The first start's objects go before the settings change, so the second start() restores from
    // the new data alone.
    local.reset();
    sleepTimer.reset();
    controller.reset();
    awaitTask(SongQueries(database).saveQueueOrder({songs[0].rowId.text(), songs[1].rowId.text()}));
    settingsStore.savedPlayQueue() = PlayQueue({}, 1, {0, 1}, QStringLiteral("q"), PlayMode::all, 0).toJson();
    LoggedLines log;
    start();
    ASSERT_TRUE(controller->queue());
    EXPECT_EQ(controller->currentSong()->rowId, RowKey(songs[1].rowId));
    // The end of buffering is when a saved position would be applied. Checked any earlier, the
    // missing seek line would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return log.text().contains(QStringLiteral("缓冲进度：false")); }));
    EXPECT_FALSE(log.text().contains(QStringLiteral("[player]跳转至：")));
}

TEST_F(PlaybackFixture, ExitSavesTheQueueOrderInHandOverOrderAndThePositionAtOnce)
{
    // Timed output: untimed, the null output runs through a minute of sound in
    // a few milliseconds and the next song could start before the save.
    start({{"ao", "null"}});
    // Songs long enough that none ends before the save, however slow the machine.
    const QList<QueueSong> songs = storeSongs({{"x-long", 60}, {"y-long", 60}, {"z-long", 60}});
    awaitTask(controller->playQueue(PlayQueue(songs, 1, {}, QStringLiteral("q"), PlayMode::all)));
    // Awaited to its end, so the rows and the settings can be read back directly, without waiting
    // for a delayed save.
    awaitTask(controller->saveOnExit());
    const QList<SongEntity> queued = awaitTask(SongQueries(database).queryQueuedSongs());
    ASSERT_EQ(queued.size(), 3);
    EXPECT_EQ(queued[0].id, QStringLiteral("y-long")) << "the chosen song was rotated to the front";
    EXPECT_EQ(queued[1].id, QStringLiteral("z-long"));
    EXPECT_EQ(queued[2].id, QStringLiteral("x-long"));
    const std::optional<Json> stored = settingsStore.readJson(QString::fromLatin1(kSavedPlayQueueKey));
    ASSERT_TRUE(stored);
    // The index belongs to the rotated order y, z, x. The 1 handed to playQueue would now point at
    // z-long.
    EXPECT_EQ((*stored)["currentIndex"], 0);
    EXPECT_FALSE(settingsStore.isPlayQueueSavePending());
}

// How the song stood when its stream began to refuse, and whether the
// reopens play it.
struct RefusedStreamCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    bool pausedAtPointReached; // else refused from the first open on
    // False for a song that was paused: a reopen must load it again without starting the sound.
    bool reopensPlay;
};

class RefusedStreamTest : public PlaybackFixture, public ::testing::WithParamInterface<RefusedStreamCase> {};

TEST_P(RefusedStreamTest, IsReopenedFourTimesWithGrowingWaitsThenPlaybackFails)
{
    const RefusedStreamCase& c = GetParam();
    ScopedFakeClock clock;
    auto server = std::make_unique<FakeHttpServer>();
    server->route("GET", QStringLiteral("/song.wav"), FakeReply::bytes(generatedWav(60, 8000, 1), "audio/wav"));
    const QString url = server->url(QStringLiteral("/song.wav"));
    // Every open gets the same address. The string is kept apart from the server, so it stays
    // usable after server.reset(), when nothing listens there any more.
    addresses.address = [&](const QueueSong&) { return url; };
    ToastCenter::instance().clear();
    LoggedLines log;
    // Timed output: the song is still at the point reached when it pauses.
    start({{"ao", "null"}});
    const QList<QueueSong> songs = storeSongs({{"far", 60}});
    // Without its listener the very first open is refused, so no position has been reached and the
    // reopens begin at the start.
    if (!c.pausedAtPointReached)
        server.reset();
    controller->playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q"), PlayMode::all));
    ASSERT_TRUE(waitUntil([&] { return addresses.opens == 1; }));
    // Where each reopen starts: the point reached, or the start.
    const QString resumeLine = QStringLiteral("[player]恢复播放进度至: 0:00:30.");
    if (c.pausedAtPointReached) {
        ASSERT_TRUE(waitUntil([&] { return engine->playing(); }));
        awaitTask(local->pause());
        ASSERT_TRUE(waitUntil([&] { return !engine->playing(); }));
        // Sought while paused, so a slow machine cannot play on past the
        // point the reopens must resume at.
        engine->seek(30s);
        ASSERT_TRUE(waitUntil([&] { return engine->position() >= 30s; }));
        // The listener goes away. The engine reports a refused connection
        // only for an open, so the first report stands for the paused song's
        // read; every reopen after it is refused for real.
        server.reset();
        emit engine->errorLogged(QStringLiteral("tcp: Connection refused"));
    }
    for (int reopen = 1; reopen <= LocalPlayer::kMaxReopens; ++reopen) {
        // The wait doubles each time: 200 ms before the first reopen, 400 ms before the second,
        // 800 ms before the third.
        const auto wait = 200ms * (1 << (reopen - 1));
        // The failed open is reported; the reopen waits for its time on the clock.
        ASSERT_TRUE(waitUntil([&] { return log.text().count(QStringLiteral("即将重试")) == reopen; }));
        // Stops 1 ms short and drains the loop, so a reopen that came too early would show in the
        // count. For the third reopen, 799 ms must leave the opens at 3 and the last millisecond
        // makes them 4.
        clock->advance(wait - 1ms);
        test::drainEvents();
        EXPECT_EQ(addresses.opens, reopen) << "not before " << wait.count() << " ms";
        clock->advance(1ms);
        ASSERT_TRUE(waitUntil([&] { return addresses.opens == reopen + 1; })) << "reopen " << reopen;
        // The log is cumulative, so the resume line appears once more with each reopen, or not at
        // all when nothing had been played.
        EXPECT_EQ(log.text().count(resumeLine), c.pausedAtPointReached ? reopen : 0) << log.text().toStdString();
        EXPECT_EQ(engine->paused(), !c.reopensPlay) << "reopen " << reopen;
    }
    ASSERT_TRUE(waitUntil([] { return ToastCenter::instance().count() == 1; }));
    EXPECT_EQ(ToastCenter::instance().messageAt(0), msg::playbackFailed.text());
    EXPECT_FALSE(local->wantPlaying());
    EXPECT_TRUE(engine->paused());
    // Far longer than any wait above: once playback has failed, no reopen is left on the clock.
    // The total is the first open plus kMaxReopens.
    clock->advance(10s);
    test::drainEvents();
    EXPECT_EQ(addresses.opens, LocalPlayer::kMaxReopens + 1);
    // The toast centre is shared by the whole process, and the next case waits for a count of
    // exactly 1.
    ToastCenter::instance().clear();
}

// The last argument names each run after its case, as in Cases/RefusedStreamTest, ending in
// /FromTheFirstOpen.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedStreamTest,
                         ::testing::Values(RefusedStreamCase{"FromTheFirstOpen", false, true},
                                           RefusedStreamCase{"PausedAtThePointReached", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine's volume is cubic: 0.5 * 0.5 * 0.5 = 0.125. Dividing by the full capture removes the
// tone's own level.
TEST_F(PlaybackFixture, HalfVolumeGivesAnEighthOfTheAmplitude)
{
    const QString full = SoxAudio::instance().path(QStringLiteral("full.wav"));
    const QString half = SoxAudio::instance().path(QStringLiteral("half.wav"));
    for (const auto& [out, volume] : {std::pair{full, 1.0}, std::pair{half, 0.5}}) {
        start({{"ao", "pcm"}, {"ao-pcm-file", out}, {"audio-format", "s16"}, {"audio-channels", "mono"},
               {"audio-samplerate", "8000"}});
        awaitTask(local->setVolume(volume));
        const QList<QueueSong> songs = storeSongs({{"tone", 1}});
        awaitTask(controller->playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q"), PlayMode::all)));
        ASSERT_TRUE(waitUntil([&] { return engine->completed(); }));
        // Ending the engine completes its WAV file. SetUp then readies the fixture for the next
        // pass, and for the TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
    const double ratio = readPcmCapture(half).meanAmplitude() / readPcmCapture(full).meanAmplitude();
    EXPECT_NEAR(ratio, 0.125, 0.01);
}

TEST_F(PlaybackFixture, ARateChangeComesBackAsTheEnginesSpeed)
{
    start();
    QList<double> speeds;
    QObject context;
    speedEvents(playerEvents).listen(&context, [&](double s) { speeds << s; });
    // 1.25 is exact in binary, so the speed that comes back can be compared without a tolerance.
    awaitTask(controller->playerForType()->setRate(1.25));
    ASSERT_TRUE(waitUntil([&] { return speeds.contains(1.25); }));
    EXPECT_EQ(local->rate(), 1.25);
}

TEST_F(PlaybackFixture, TheEnginesDevicesAndTheDeviceInUseReachTheBus)
{
    QObject context;
    // Empty until an event arrives, which tells no report from a report of an empty list. Both
    // listeners are in place before start(), so the first reports are caught.
    std::optional<QList<AudioDevice>> devices;
    std::optional<AudioDevice> current;
    appBus.eventsOfType<QList<AudioDevice>>().listen(&context, [&](const QList<AudioDevice>& d) { devices = d; });
    appBus.eventsOfType<AudioDevice>().listen(&context, [&](const AudioDevice& d) { current = d; });
    start();
    ASSERT_TRUE(waitUntil([&] { return devices && current; }));
    EXPECT_EQ(current->name, QStringLiteral("auto"));
    // The device in use carries its description from the list.
    EXPECT_TRUE(devices->contains(*current)) << current->description.toStdString();
}

TEST(AudioSessionTest, TheDeviceInUseLeavingTheListMakesTheOutputNoisy)
{
    DesktopAudioSession session;
    int noisy = 0;
    QObject::connect(&session, &AudioSession::becomingNoisy, [&] { ++noisy; });
    const AudioDevice autoDevice{QStringLiteral("auto"), QStringLiteral("Autoselect")};
    const AudioDevice phones{QStringLiteral("pulse/phones"), QStringLiteral("Headphones")};
    const AudioDevice speakers{QStringLiteral("pulse/speakers"), QStringLiteral("Speakers")};
    session.onDevicesChanged({autoDevice, phones, speakers});
    // The device in use is given by name only. Losing the phones must then stay quiet, while
    // losing the speakers signals once.
    session.onDeviceChanged(speakers.name);
    session.onDevicesChanged({autoDevice, speakers});
    EXPECT_EQ(noisy, 0) << "another device left";
    session.onDevicesChanged({autoDevice});
    EXPECT_EQ(noisy, 1);
    EXPECT_FALSE(awaitTask(requestAudioFocus(session, false)));
    EXPECT_TRUE(awaitTask(requestAudioFocus(session, true)));
}

// A full fade is 100 steps in 350 ms. From 0.5 there are 50 steps, so 350 / 50 = 7 ms each; with
// 120 ms left, 120 / 100 is cut to 1 ms; from silence there is nothing to step.
TEST(LocalPlayerRulesTest, FadeStepsAndConnectionErrors)
{
    EXPECT_EQ(LocalPlayer::fadeStepInterval(120ms, 1.0), 1ms) << "120 ms left: 100 steps within 120 ms";
    EXPECT_EQ(LocalPlayer::fadeStepInterval(10s, 0.5), 7ms);
    EXPECT_EQ(LocalPlayer::fadeStepInterval(10s, 0.0), 0ms);
    EXPECT_TRUE(LocalPlayer::isPlaybackConnectionError(QStringLiteral("tcp: Connection refused")));
    EXPECT_TRUE(LocalPlayer::isPlaybackConnectionError(QStringLiteral("Failed to open http://127.0.0.1:1/x.")));
    EXPECT_FALSE(LocalPlayer::isPlaybackConnectionError(QStringLiteral("Failed to recognize file format.")));
}

} // namespace
} // namespace vantelo::test
