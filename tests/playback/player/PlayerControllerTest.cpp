/*
 * Drives the player controller with two scripted back ends, `local` and `dlna`, instead of real
 * playback. A test sets the state a back end reports or emits its end or failure, gives the
 * controller a command, then compares the text log in `calls` with the commands expected. Time
 * moves when the test advances `clock`, so gaps and stop times are checked to the exact value.
 * Events and database work must be settled with drainEvents() or settleDatabase() before results
 * that depend on them are read.
 */
#include "core/settings/SettingsStore.h"
#include "core/settings/SettingsSections.h"
#include "core/text/ToastCenter.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayReportEvent.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlaybackMessages.h"
#include "playback/sleep/SleepTimer.h"
#include "tests/playback/player/ScriptedPlayback.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

TEST_F(ScriptedPlaybackFixture, RequestsInsideTheThrottleAreDroppedAndTheSameMediaToggles)
{
    init();
    const QList<QueueSong> songs = storeSongs({"a", "b"});
    play(songs, 1);
    EXPECT_EQ(local.calls, (QStringList{"pause", "play restart"}));
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("b"));
    // The window is counted from the last accepted request. The one at 499 ms is dropped and does
    // not restart it, so 1 ms later, at exactly 500 ms, the next request goes through.
    clock->advance(499ms);
    play(songs, 0, QStringLiteral("other"));
    EXPECT_EQ(controller.queue()->id, QStringLiteral("q")) << "dropped inside 500 ms";
    clock->advance(1ms);
    local.calls.clear();
    play(songs, 1);
    EXPECT_EQ(local.calls, QStringList{"playOrPause"}) << "same queue, same song: toggled, not restarted";
    clock->advance(500ms);
    local.calls.clear();
    play(songs, 0);
    EXPECT_EQ(local.calls, (QStringList{"pause", "play restart"})) << "another song of the same queue";
}

TEST_F(ScriptedPlaybackFixture, ASwitchMovesPlaybackAndForwardsOnlyTheCurrentBackEndsEvents)
{
    init();
    play(storeSongs({"a"}));
    // Delivers what starting the song published before the listener exists, so `seen` begins with
    // the switch.
    drainEvents();
    QList<PlayerEventType> seen;
    QObject listening; // goes before `seen`
    playerEvents.listen(&listening, [&seen](const PlayerEvent& e) { seen << e.type; });

    // A paused back end at 60 s: the switch must not carry a play command over to the renderer, so
    // "activate" stands alone in its log.
    local.at = 60s;
    local.playing = false;
    awaitTask(controller.switchPlayerBackend(OutputDevice{PlayerType::dlna, ConnectingState::disconnected, "r", "R"}));
    EXPECT_EQ(dlna.calls, QStringList{"activate"}) << "paused: playback does not start on the renderer";
    drainEvents();
    EXPECT_EQ(seen, QList<PlayerEventType>{PlayerEventType::switchPlayer});

    seen.clear();
    local.events().publish(PlayerEvent::ofPosition({1s, 1s, 2s}));
    local.events().publish(PlayerEvent::ofPlaying(true));
    local.events().publish(PlayerEvent::ofSpeed(1.5));
    dlna.events().publish(PlayerEvent::ofPosition({3s, 3s, 4s}));
    // The wait ends at the second event, and the drain after it gives a wrongly forwarded event
    // the chance to arrive and spoil the exact comparison.
    ASSERT_TRUE(waitUntil([&seen] { return seen.size() >= 2; }));
    drainEvents();
    EXPECT_EQ(seen, (QList<PlayerEventType>{PlayerEventType::speed, PlayerEventType::position}))
        << "the old back end's playing and position stay out; its speed goes through";

    // The renderer now stands at 90 s while `local` still says 60 s. The expected seek to 0:01:30
    // therefore shows that the position is read from the back end being left.
    dlna.playing = true;
    dlna.at = 90s;
    local.calls.clear();
    awaitTask(controller.switchPlayerBackend(OutputDevice{PlayerType::local, ConnectingState::disconnected, "local", ""}));
    EXPECT_EQ(local.calls, (QStringList{"activate", "play", "seek 0:01:30.000000"}))
        << "playing: resumed on the new back end at the old position";
    EXPECT_EQ(controller.currentPlayerType(), PlayerType::local);

    // The switch asks the new back end first and can be refused; the controller then has to stay
    // with `local`.
    dlna.activates = false;
    awaitTask(controller.switchPlayerBackend(OutputDevice{PlayerType::dlna, ConnectingState::disconnected, "r", "R"}));
    EXPECT_EQ(controller.currentPlayerType(), PlayerType::local) << "a refused activation keeps the back end";
}

TEST_F(ScriptedPlaybackFixture, TheLoginResetStopsEmptiesAndForgetsTheSavedQueue)
{
    init();
    play(storeSongs({"a", "b"}));
    awaitTask(controller.saveOnExit());
    // Makes sure a saved queue exists, since the checks after the reset would otherwise pass with
    // nothing to forget.
    ASSERT_TRUE(settingsStore.readJson(QString::fromLatin1(kSavedPlayQueueKey)));

    // The reset has to reach three places: the back end, the queue in memory and the stored entry,
    // which is read below both through savedPlayQueue() and as raw JSON.
    awaitTask(controller.stopAndClearPlayback());
    EXPECT_EQ(local.calls.last(), QStringLiteral("stop"));
    EXPECT_FALSE(controller.queue());
    EXPECT_FALSE(settingsStore.savedPlayQueue());
    EXPECT_FALSE(settingsStore.readJson(QString::fromLatin1(kSavedPlayQueueKey)));
}

TEST_F(ScriptedPlaybackFixture, ProgressSavesKeepTheirGapAndSkipRadio)
{
    init();
    play(storeSongs({"a"}));
    // The back end reports durations while the queue keeps milliseconds: 5 s becomes 5000. This
    // first save also starts the gap measured below.
    local.at = 5s;
    awaitTask(controller.savePlayProgress());
    EXPECT_EQ(controller.queue()->position, 5000);
    local.at = 8s;
    clock->advance(9s);
    awaitTask(controller.savePlayProgress());
    EXPECT_EQ(controller.queue()->position, 5000) << "inside the 10 s gap";
    // Now 9 s + 1 s = 10 s have passed since the save at 5000. The boundary itself is enough, and
    // the attempt refused at 9 s did not start the gap afresh.
    clock->advance(1s);
    awaitTask(controller.savePlayProgress());
    EXPECT_EQ(controller.queue()->position, 8000);

    // The stream address is what turns this copy of a stored song into a station; the new row id
    // keeps it from passing for the original song.
    QueueSong station = controller.queue()->songs().first();
    station.rowId = RowKey(QStringLiteral("radio"));
    station.streamUrl = QStringLiteral("http://127.0.0.1:1/radio");
    // Moves past the 500 ms throttle on play requests, which would otherwise be able to drop the
    // station.
    clock->advance(1s);
    play({station}, 0, QStringLiteral("radio"));
    local.at = 30s;
    // 11 s is beyond the 10 s gap, so a position still at 0 is owed to the station and not to the
    // gap.
    clock->advance(11s);
    awaitTask(controller.savePlayProgress());
    EXPECT_EQ(controller.queue()->position, 0) << "a radio station is never saved";
}

TEST_F(ScriptedPlaybackFixture, LongAudioIsKeptAndDiscardedNearItsEnd)
{
    PlayerSettings settings;
    settings.saveLongAudioProgress = true;
    sections.player.set(settings);
    init();
    SongEntity book = song(QStringLiteral("book"), QStringLiteral("Book"));
    // Song durations are in seconds: 7200 is two hours, long enough to count as long audio here.
    book.duration = 7200;
    awaitTask(SongQueries(database).saveSongsWithLocalState({book}));
    const QList<QueueSong> books{toQueueSong(book)};
    play(books);
    local.at = 1h;
    awaitTask(controller.keepLongAudioProgress());
    EXPECT_EQ(awaitTask(SongQueries(database).queryLocalSongById(books[0].rowId.text()))->lastPlayProgress, 3600);
    // 50 s before the end the book counts as finished. The progress of 3600 stored above must be
    // removed, not replaced by 7150, so that the next play starts from the beginning.
    local.at = 2h - 50s;
    awaitTask(controller.keepLongAudioProgress());
    EXPECT_FALSE(awaitTask(SongQueries(database).queryLocalSongById(books[0].rowId.text()))->lastPlayProgress);
}

namespace {

// The seconds left whenever the sleep timer announces a change.
struct SleepTimerWatch {
    SleepTimer& timer;
    QList<qint64> announced;
    // Declared last and so destroyed first, which ends the listening before `announced` goes. The
    // listener captures `this`, and a QObject member also keeps the struct from being copied away
    // from it.
    QObject context;
    SleepTimerWatch(SleepTimer& t, AppEventBus& bus) : timer(t)
    {
        // The time left is worked out when the listener runs, so events must be delivered before
        // the clock moves on. -1 stands for a timer without a stop time.
        bus.eventsOfType<SleepTimerChangedEvent>().listen(&context, [this](const SleepTimerChangedEvent&) {
            announced << (timer.stopAt() ? Clock::instance().now().msecsTo(*timer.stopAt()) / 1000 : -1);
        });
    }
};

} // namespace

TEST_F(ScriptedPlaybackFixture, SleepTimerAnnouncesEveryTwentySecondsThenEverySecond)
{
    init();
    play(storeSongs({"a"}));
    SleepTimer timer(controller, appBus);
    SleepTimerWatch watch(timer, appBus);
    timer.startSleepTimer(30min);
    drainEvents();
    // Runs one second past the 1800 of the timer, so the announcement at zero and the stop both
    // fall inside the loop. Draining at each step lets a change be read against its own second.
    for (int s = 0; s < 1801; ++s) {
        clock->advance(1s);
        drainEvents();
    }
    QList<qint64> expected{1800};
    // The coarse steps run 1780, 1760 and so on down to 60, and the fine ones start at 59, so 60
    // is announced once.
    for (qint64 s = 1780; s >= 60; s -= 20)
        expected << s;
    for (qint64 s = 59; s >= 0; --s)
        expected << s;
    expected << -1 << -1; // cancelled at the stop time, then stopped
    EXPECT_EQ(watch.announced, expected);
    EXPECT_EQ(local.calls.last(), QStringLiteral("pause"));
}

TEST_F(ScriptedPlaybackFixture, SleepTimerWaitsForTheSongEndOnlyWhileASongPlays)
{
    PlayerSettings settings;
    settings.stopWhenSongFinished = true;
    sections.player.set(settings);
    init();
    play(storeSongs({"a"}));
    SleepTimer timer(controller, appBus);
    // Starting a song logs a "pause" of its own before "play restart"; left in the log, it would
    // fail the check that the timer has not paused yet.
    local.calls.clear();

    local.playing = true;
    timer.startSleepTimer(1min);
    // One second past the stop time. With a song playing and stopWhenSongFinished set, the timer
    // raises its waiting flag and sends no pause.
    clock->advance(61s);
    EXPECT_TRUE(timer.waitForSongEnd()) << "the song finishes first";
    EXPECT_FALSE(local.calls.contains(QStringLiteral("pause")));
    awaitTask(timer.onSleepTimerExpired()); // what the back end does at the song's end
    EXPECT_FALSE(timer.waitForSongEnd());
    EXPECT_EQ(local.calls.last(), QStringLiteral("pause"));

    // The same setting and the same times as before; only the playing state differs, so that alone
    // decides between waiting and stopping.
    local.playing = false;
    timer.startSleepTimer(1min);
    clock->advance(61s);
    EXPECT_FALSE(timer.waitForSongEnd()) << "paused at the stop time: stopped at once";

    QueueSong station = controller.queue()->songs().first();
    station.rowId = RowKey(QStringLiteral("radio"));
    station.streamUrl = QStringLiteral("http://127.0.0.1:1/radio");
    clock->advance(1s);
    play({station}, 0, QStringLiteral("radio"));
    local.playing = true;
    // Drops what starting the station logged, so the last call can come only from the timer.
    local.calls.clear();
    timer.startSleepTimer(1min);
    clock->advance(61s);
    EXPECT_FALSE(timer.waitForSongEnd()) << "a radio station has no end to wait for";
    EXPECT_EQ(local.calls.last(), QStringLiteral("pause"));
}

// The back end only carries out commands and reports; what comes next after
// a button, the end of a song or a failure is the controller's decision.
TEST_F(ScriptedPlaybackFixture, TheControllerDecidesWhatFollowsEachReportAndButton)
{
    init();
    SleepTimer timer(controller, appBus);
    // Links the timer to the controller, whose answer to a song's end depends on whether this
    // timer is waiting for it.
    controller.setSleepTimer(&timer);
    const QList<QueueSong> abc = storeSongs({"a", "b", "c"});
    QueueSong station = abc.first();
    station.rowId = RowKey(QStringLiteral("radio"));
    station.itemId = ItemId(QStringLiteral("radio"));
    station.streamUrl = QStringLiteral("http://127.0.0.1:1/radio");
    // Built with the same duration printer as the log's seek entries, so the expected text cannot
    // drift from their format.
    const QString zero = QStringLiteral("seek ") + printedDuration(PlaybackDuration(0));
    // Brings the timer into its waiting state: the song is playing and 61 s have passed on a
    // one-minute timer. A failed ASSERT leaves just this lambda, not the test.
    const auto waitForSongEnd = [&] {
        PlayerSettings settings;
        settings.stopWhenSongFinished = true;
        sections.player.set(settings);
        local.playing = true;
        timer.startSleepTimer(1min);
        clock->advance(61s);
        ASSERT_TRUE(timer.waitForSongEnd());
    };
    // One row of the table: `before` prepares the state and its calls are discarded, while `act`
    // must produce exactly `calls`, in that order.
    struct Case {
        const char* name;
        QList<QueueSong> songs;
        PlayMode mode;
        std::function<void()> before; // the state the report meets
        std::function<void()> act;
        QStringList calls;
        QString current; // item id afterwards
        bool failureShown = false;
    };
    const auto ends = [&] { emit local.ended(true); };
    // An end is closed with an "after end" entry that names the decision, while buttons and
    // failures have none. Moving to another song fades out first; staying on the same one seeks to
    // zero. Previous at index 0 wraps round to index 2, which is "c".
    const std::vector<Case> cases{
        {"a song ends: the next one plays", abc, PlayMode::all, {}, ends,
         {"fadeOut fade", "after end nextSong"}, "b"},
        {"the last song ends, loop off: stopped at its start", {abc.first()}, PlayMode::all, {}, ends,
         {zero, "pause", "after end queueEnded"}, "a"},
        {"repeat one: the song again", abc, PlayMode::one, {}, ends, {zero, "play", "after end nextSong"}, "a"},
        {"an end undone: nothing moves", abc, PlayMode::all, {}, [&] { emit local.ended(false); },
         {"after end stay"}, "a"},
        {"sleep timer at the song's end: paused, not moved on", abc, PlayMode::all, waitForSongEnd, ends,
         {"pause", "after end sleepStopped"}, "a"},
        {"a radio station has no end to move on from", {station}, PlayMode::all, {}, ends, {"after end stay"},
         "radio"},
        {"a failing song: the failure is shown, the queue stays", abc, PlayMode::all, {},
         [&] { emit local.failed(); }, {}, "a", true},
        {"next button", abc, PlayMode::all, {}, [&] { awaitTask(controller.skipNext()); },
         {"fadeOut fade", "play"}, "b"},
        {"previous button on the first song: the last one", abc, PlayMode::all, {},
         [&] { awaitTask(controller.skipPrevious()); }, {"fadeOut fade", "play"}, "c"},
        {"next button on a single song: it starts again", {abc.first()}, PlayMode::all, {},
         [&] { awaitTask(controller.skipNext()); }, {zero, "play"}, "a"},
    };
    // Gives each case a new queue id. Repeating an id with the same song would toggle playback
    // instead of starting it.
    int queues = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the stopWhenSongFinished that the sleep timer case leaves behind in the shared
        // settings.
        sections.player.set(PlayerSettings{});
        clock->advance(1s);
        awaitTask(controller.playQueue(PlayQueue(c.songs, 0, {}, QString::number(++queues), c.mode)));
        settleDatabase();
        drainEvents();
        local.playing = false;
        if (c.before)
            c.before();
        local.calls.clear();
        // The toast list is shared by the whole process, so older messages would upset the count
        // below.
        ToastCenter::instance().clear();

        c.act();
        settleDatabase();
        drainEvents();
        EXPECT_EQ(local.calls, c.calls);
        EXPECT_EQ(controller.currentSong()->itemId.text(), c.current);
        ASSERT_TRUE(local.entry());
        EXPECT_EQ(local.entry()->itemId.text(), c.current) << "the back end plays the controller's entry";
        EXPECT_EQ(ToastCenter::instance().count(), c.failureShown ? 1 : 0);
        if (c.failureShown && ToastCenter::instance().count() == 1)
            EXPECT_EQ(ToastCenter::instance().messageAt(0), msg::playbackFailed.text());
    }
    EXPECT_TRUE(dlna.calls.isEmpty()) << "only the current back end is told anything";
}

// Every command that waits on the database, started and then left behind by
// its controller: none may touch the controller again once it is gone.
TEST_F(ScriptedPlaybackFixture, ACommandOutlivingItsControllerResumesNothing)
{
    const QList<QueueSong> songs = storeSongs({"a", "b", "c"});
    const std::vector<std::pair<const char*, std::function<QCoro::Task<>(PlayerController&)>>> commands{
        {"next", [](PlayerController& c) { return c.skipNext(); }},
        {"previous", [](PlayerController& c) { return c.skipPrevious(); }},
        {"jump", [](PlayerController& c) { return c.skipToIndex(2); }},
        {"mode", [](PlayerController& c) { return c.switchPlayMode(PlayMode::shuffle); }},
        {"remove", [](PlayerController& c) { return c.removeSongFromQueue(0); }},
        {"play", [&songs](PlayerController& c) -> QCoro::Task<> {
             // A coroutine lambda reads its captures from the lambda object, which sits in
             // `commands` and so outlives the task started from it.
             co_await c.playQueue(PlayQueue(songs, 1, {}, QStringLiteral("other"), PlayMode::all));
         }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        clock->advance(std::chrono::seconds(1));
        // Built on the heap, apart from the fixture's controller, so that it can be destroyed in
        // the middle of a command while the back ends and database it uses live on.
        auto owned = std::make_unique<PlayerController>(playerEvents, database, appBus, connectivity, sharedUiState,
                                                            sections);
        owned->registerBackend(&local);
        owned->registerBackend(&dlna);
        awaitTask(owned->initPlayers());
        awaitTask(owned->playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q"), PlayMode::all)));
        // A QCoro task starts at once and runs to its first suspension, so the command is already
        // under way when the controller is destroyed on the next line.
        QCoro::Task<> running = command(*owned);
        owned.reset();
        // Lets the database answers arrive and resume the command. There is no expectation to
        // read: a touch of the destroyed controller would show as a crash or a memory checker's
        // report.
        settleDatabase();
        drainEvents();
    }
}

// Leaving a song by any skip (buttons, a jump, the end of a song) reports it
// once, as a songLeft event on the process-wide player stream; neither the
// application bus nor the controller's own stream carries it.
TEST_F(ScriptedPlaybackFixture, EverySkipReportsTheSongLeftOnThePlayerStreamOnly)
{
    init();
    const QList<QueueSong> abc = storeSongs({"a", "b", "c"});
    QList<PlayReportEvent> left;
    int onBus = 0;
    int onOwnStream = 0;
    QObject listening; // goes before the lists it fills
    songLeftEvents(playerEvents).listen(&listening, [&left](const PlayReportEvent& e) { left << e; });
    appBus.eventsOfType<PlayReportEvent>().listen(&listening, [&onBus](const PlayReportEvent&) { ++onBus; });
    controller.events().listen(&listening, [&onOwnStream](const PlayerEvent& e) {
        // Adds 1 for a songLeft event and 0 for other types, which this stream may carry freely.
        onOwnStream += e.type == PlayerEventType::songLeft;
    });
    struct Case {
        const char* name;
        int from; // queue index playing before the skip
        std::function<void()> skip;
        const char* now; // item id playing afterwards
    };
    const std::vector<Case> cases{
        {"next button", 0, [&] { awaitTask(controller.skipNext()); }, "b"},
        {"previous button", 1, [&] { awaitTask(controller.skipPrevious()); }, "a"},
        {"a jump in the queue", 0, [&] { awaitTask(controller.skipToIndex(2)); }, "c"},
        {"the song ends", 1, [&] { emit local.ended(true); }, "c"},
    };
    int queues = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock->advance(1s);
        awaitTask(controller.playQueue(PlayQueue(abc, c.from, {}, QString::number(++queues), PlayMode::all)));
        settleDatabase();
        drainEvents();
        // Forgets whatever starting this case's queue reported, so the one report counted below
        // belongs to the skip.
        left.clear();
        // The report must carry these values of the song being left, though by the time it is read
        // the controller has moved to another song.
        local.at = 42s;
        local.length = 200s;

        c.skip();
        settleDatabase();
        drainEvents();
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(left[0].serverId, abc[c.from].serverId);
        EXPECT_EQ(left[0].itemId, abc[c.from].itemId);
        EXPECT_EQ(left[0].position, std::chrono::microseconds(42s));
        EXPECT_EQ(left[0].duration, std::chrono::microseconds(200s));
        // True for a button press as well, even at 42 s of 200 s; the flag does not mean that the
        // song was heard to its end.
        EXPECT_TRUE(left[0].completed);
        EXPECT_EQ(controller.currentSong()->itemId.text(), QString::fromLatin1(c.now));
    }
    // Counted over all the cases, including the starts of their queues.
    EXPECT_EQ(onBus, 0) << "the bus carries no second report";
    EXPECT_EQ(onOwnStream, 0);
}
