/*
 * Drives the television playing page on a fake clock, partly through its model alone and partly
 * through the loaded QML page with real key presses. The model gathers player events, key activity
 * and the selected view, and from them decides when the panel hides, what the time line shows and
 * where a seek lands. Scripted back ends record the calls they receive, so a test can compare
 * exactly what reached the player. Events go through a bus, so they must be drained before their
 * effect is read.
 */
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "core/platform/ScreenWakeLock.h"
#include "ui/nowplaying/TvNowPlayingModel.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <QSignalSpy>

namespace vantelo {
namespace {

using namespace std::chrono_literals;

// The television page over the real player controller with scripted back
// ends, on the fake clock.
class TvNowPlayingFixture : public test::ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        init();
        play(storeSongs({"a", "b", "c"}));
        // 187 seconds is 3:07, the end that seeks are held to and the total that the time line is
        // measured against.
        local.length = 187s;
        test::drainEvents();
    }
    void TearDown() override
    {
        // The page was handed pointers to the services and the wake lock, so it goes before the
        // base fixture takes the player down.
        screen.reset();
        ScriptedPlaybackFixture::TearDown();
    }
    void showPage(bool embedded = false)
    {
        screen = std::make_unique<test::QmlScreen>(appBus, QSize(1000, 600));
        ASSERT_TRUE(screen->load(QStringLiteral("ui/nowplaying/TvNowPlayingPage.qml"),
                                 {{"services", QVariant::fromValue(&services)},
                                  {"wakeLock", QVariant::fromValue(&lock)},
                                  {"embedded", embedded}}))
            << screen->errors().toStdString();
        // The page creates and owns its model. This pointer is borrowed and is valid only while
        // the screen lives.
        model = screen->root()->findChild<TvNowPlayingModel*>();
        ASSERT_NE(model, nullptr);
        test::drainEvents();
    }
    // Name of the item holding the keyboard focus, or an empty string when none does, so a lost
    // focus fails a comparison instead of crashing.
    QString focused() const
    {
        QQuickItem* item = screen->window().activeFocusItem();
        return item ? item->objectName() : QString();
    }
    void position(PlaybackDuration at)
    {
        // The back end's own position and the published event are set to the same value, so it
        // does not matter which of the two a reader uses.
        local.at = at;
        playerEvents.publish(PlayerEvent::ofPosition(DurationStateEvent{at, at, local.length}));
        test::drainEvents();
    }

    ServerRegistry servers;
    SleepTimer sleepTimer{controller, appBus};
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
    ScreenWakeLock lock{QDBusConnection(QString())};
    std::unique_ptr<test::QmlScreen> screen;
    TvNowPlayingModel* model = nullptr;
};

using TvNowPlayingPageTest = TvNowPlayingFixture;

// Each case starts from the main view, sets one condition, and lets 14 and then 1 more second
// pass. Only the plain main view turns idle at the fifteenth second. The other cases show that
// another view, an unselected tab or a navigation hold each prevents it on its own.
TEST_F(TvNowPlayingPageTest, GoesIdleAfterFifteenQuietSecondsOnlyOnTheMainView)
{
    TvNowPlayingModel tv;
    tv.setServices(&services);
    tv.setWakeLock(&lock);
    QSignalSpy told(&tv, &TvNowPlayingModel::idleChanged);
    tv.setVisible(true);
    EXPECT_TRUE(lock.enabled()) << "the wake lock follows the page on screen, whatever the setting";

    struct Case {
        const char* name;
        int view;
        bool active;
        bool blocked;
        bool idle;
    };
    const Case cases[] = {
        {"main view", 0, true, false, true},
        {"similar songs", 1, true, false, false},
        {"play queue", 2, true, false, false},
        {"another tab selected", 0, false, false, false},
        {"navigation holds it", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.view == 1)
            tv.toggleSimilarSongs();
        else if (c.view == 2)
            tv.togglePlayQueue();
        ASSERT_EQ(tv.view(), c.view);
        tv.setActive(c.active);
        tv.setProperty("navigationBlocks", c.blocked);
        // A key release starts the quiet time afresh, so the 14 s and 1 s below count from here
        // and not from the previous case.
        tv.keyReleased();
        clock->advance(14s);
        EXPECT_FALSE(tv.idle());
        clock->advance(1s);
        EXPECT_EQ(tv.idle(), c.idle);
        // Clears the case's conditions before the key, so the next case begins active and
        // unblocked.
        tv.setActive(true);
        tv.setProperty("navigationBlocks", false);
        tv.keyReleased();
        EXPECT_FALSE(tv.idle()) << "any key brings the panel back";
        // Toggling the same view a second time returns to the main view, which the next case's
        // view check relies on.
        if (c.view == 1)
            tv.toggleSimilarSongs();
        else if (c.view == 2)
            tv.togglePlayQueue();
    }
    // Of the five cases only the first goes idle: one signal on entering and one on leaving.
    EXPECT_EQ(told.size(), 2);

    tv.setVisible(false);
    EXPECT_FALSE(lock.enabled());
    clock->advance(30s);
    EXPECT_FALSE(tv.idle()) << "an unseen page never goes idle";
}

TEST_F(TvNowPlayingPageTest, ViewTogglesSwitchOrReturnToTheMainView)
{
    TvNowPlayingModel tv;
    tv.togglePlayQueue();
    EXPECT_EQ(tv.view(), 2);
    tv.togglePlayQueue();
    EXPECT_EQ(tv.view(), 0) << "twice returns to the main view";
    tv.togglePlayQueue();
    tv.toggleSimilarSongs();
    EXPECT_EQ(tv.view(), 1) << "directly from the queue to the similar songs";
}

// A step adds two seconds to a pending offset, and nothing is sent until it is confirmed. Three
// lefts at 0:04 would give -2 s and stop at 0. Two rights at 1:00 give 1:04. Three rights at 3:05
// would give 3:11 and stop at the song's 3:07. A confirmed seek on a paused player also starts it.
TEST_F(TvNowPlayingPageTest, SeekBarStepsTwoSecondsAndSeeksWithinTheSong)
{
    TvNowPlayingModel tv;
    tv.setServices(&services);
    struct Case {
        const char* name;
        PlaybackDuration at;
        int steps; // negative: left
        bool playing;
        QStringList calls;
    };
    const Case cases[] = {
        {"three lefts at 0:04, paused", 4s, -3, false, {"seek 0:00:00.000000", "play"}},
        {"two rights at 1:00, playing", 60s, 2, true, {"seek 0:01:04.000000"}},
        {"past the end", 185s, 3, true, {"seek 0:03:07.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        local.playing = c.playing;
        // Calls left from the previous case are dropped, as the whole list is compared below.
        local.calls.clear();
        position(c.at);
        for (int i = 0; i < std::abs(c.steps); ++i)
            tv.stepSeek(c.steps > 0);
        EXPECT_GE(tv.seekPosition(), 0);
        tv.confirmSeek();
        test::drainEvents();
        EXPECT_EQ(local.calls, c.calls);
        // The offset is used up by the confirmation, so the next case starts from zero.
        EXPECT_EQ(tv.seekOffset(), 0);
    }
    // Left unconfirmed on purpose: the two seconds belong to the song that ends on the next line
    // and must not carry over into the next one.
    tv.stepSeek(true);
    playerEvents.publish(PlayerEvent::ofTrackCompleted(PlayReportEvent{}));
    test::drainEvents();
    EXPECT_EQ(tv.seekOffset(), 0) << "a finished song drops the pending offset";
}

TEST_F(TvNowPlayingPageTest, TimeReadsWholeMinutesAndTheLineFillsByTheSecond)
{
    // Without services the model has no song, and it reads as zeros instead of dividing by a zero
    // length.
    TvNowPlayingModel tv;
    EXPECT_EQ(tv.positionText(), QStringLiteral("00:00"));
    EXPECT_EQ(tv.durationText(), QStringLiteral("00:00"));
    EXPECT_EQ(tv.progress(), 0);
    tv.setServices(&services);
    position(65s);
    EXPECT_EQ(tv.positionText() + QStringLiteral("/") + tv.durationText(), QStringLiteral("01:05/03:07"));
    EXPECT_DOUBLE_EQ(tv.progress(), 65.0 / 187.0);
    // Minutes are not carried into hours, so 75 minutes keeps a two-part text.
    EXPECT_EQ(minutesSecondsText(75min), QStringLiteral("75:00"));
}

TEST_F(TvNowPlayingPageTest, RemoteMovesThroughCardPanelAndToggles)
{
    showPage();
    ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("songCardCover"); }))
        << "the card's cover takes the focus first: " << focused().toStdString();
    // Each entry is a key and the item that must have the focus after it, so the order matters: a
    // step starts where the previous one ended. The last two Ups show that the way back from the
    // bottom row passes the seek bar to the play mode button, not to the favourite button it was
    // left from.
    const std::pair<Qt::Key, const char*> path[] = {
        {Qt::Key_Down, "songCardTitle"},       {Qt::Key_Down, "songCardAlbum"},
        {Qt::Key_Down, "songCardArtist"},      {Qt::Key_Down, "tvPlayModeButton"},
        {Qt::Key_Right, "tvFavouriteButton"},  {Qt::Key_Down, "tvSeekBar"},
        {Qt::Key_Down, "tvPlayPauseButton"},   {Qt::Key_Right, "tvNextButton"},
        {Qt::Key_Right, "tvSimilarSongsToggle"}, {Qt::Key_Right, "tvPlayQueueToggle"},
        {Qt::Key_Up, "tvSeekBar"},             {Qt::Key_Up, "tvPlayModeButton"},
    };
    for (const auto& [key, expected] : path) {
        screen->pressKey(key);
        EXPECT_EQ(focused(), QString::fromLatin1(expected)) << int(key);
    }

    screen->item(QStringLiteral("tvPlayQueueToggle"))->forceActiveFocus();
    screen->pressKey(Qt::Key_Return);
    EXPECT_EQ(model->view(), 2);
    EXPECT_TRUE(screen->item(QStringLiteral("tvPlayQueueToggle"))->property("selected").toBool());
    // The similar songs toggle lies to the left of the queue toggle. Return there switches views
    // directly and also unselects the queue toggle.
    screen->pressKey(Qt::Key_Left);
    screen->pressKey(Qt::Key_Return);
    EXPECT_EQ(model->view(), 1);
    EXPECT_FALSE(screen->item(QStringLiteral("tvPlayQueueToggle"))->property("selected").toBool());

    // On the queue a card's cover plays its song; the current one pauses.
    model->togglePlayQueue();
    // Index 0 is the main card, so index 1 is the first queued song "a", which is the one playing.
    // That is why the click below gives a pause call and not a jump in the queue.
    QList<QQuickItem*> covers = screen->items(QStringLiteral("songCardCover"));
    ASSERT_EQ(covers.size(), 4) << "the main card and one per queued song";
    ASSERT_TRUE(test::waitUntil([&] { return covers[1]->isVisible(); })) << "the card measured its cover";
    local.calls.clear();
    ASSERT_TRUE(screen->click(covers[1]));
    test::drainEvents();
    EXPECT_EQ(local.calls, QStringList{QStringLiteral("playOrPause")});
}

TEST_F(TvNowPlayingPageTest, IdleHidesThePanelAndTheBackKeyLeavesAnEmbeddedPage)
{
    showPage(true);
    QSignalSpy back(screen->root(), SIGNAL(back()));
    QSignalSpy idle(screen->root(), SIGNAL(idleChanged(bool)));
    // The focus is put on a button other than play/pause, so that its move there when the page
    // goes idle can be seen.
    screen->item(QStringLiteral("tvNextButton"))->forceActiveFocus();
    clock->advance(15s);
    ASSERT_TRUE(model->idle());
    EXPECT_EQ(focused(), QStringLiteral("tvPlayPauseButton"));
    QQuickItem* idleLayer = screen->item(QStringLiteral("tvIdleLayer"));
    EXPECT_TRUE(test::waitUntil([&] { return idleLayer->isVisible(); })) << "the time line fades in";
    // This one press does two things: it wakes the panel, which is the second idle change, and it
    // sends the page's back signal.
    screen->pressKey(Qt::Key_Back);
    EXPECT_FALSE(model->idle());
    EXPECT_EQ(back.size(), 1);
    EXPECT_EQ(idle.size(), 2);
}

} // namespace
} // namespace vantelo
