/*
 * Tests the state behind the now playing page: the motion of the disc, the lock that keeps the
 * screen on, the lyrics-only switch and the background cover. The lock talks over a private D-Bus
 * to a small screen saver object that counts what is held, so those checks wait for calls to cross
 * the bus. Player and theme changes arrive as events, while the panel's visibility comes from the
 * shared UI state. A derived fixture adds cover files on disk and moves the fake clock through the
 * delays before a cover is switched.
 */
#include "core/settings/OtherSettings.h"
#include "core/settings/ThemeSettings.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "model/events/AppEvents.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/NowPlayingController.h"

#include "tests/ui/support/TestSettings.h"

#include "EventLoop.h"
#include "PrivateBus.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace vantelo {
namespace {

// A screen saver that counts the inhibitions held.
class CountingScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    int held = 0;
public slots:
    // The new count doubles as the cookie. UnInhibit ignores the cookie it gets, so the count is
    // right as long as each release matches one inhibition.
    uint Inhibit(const QString&, const QString&) { return uint(++held); }
    void UnInhibit(uint) { --held; }
};

class NowPlayingControllerTest : public test::WithTestSettings, public test::ScriptedPlaybackFixture {
protected:
    NowPlayingControllerTest() : ScriptedPlaybackFixture(settings.sections) {}

    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        ASSERT_TRUE(bus.isUp());
        saverBus = bus.connect(QStringLiteral("saver"));
        // The object is registered before the service name, so whoever finds the name finds an
        // object that answers. The lock then uses a connection of its own, as a separate client
        // would.
        ASSERT_TRUE(saverBus.registerObject(QString::fromLatin1(ScreenWakeLock::kPath), &saver,
                                            QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(saverBus.registerService(QString::fromLatin1(ScreenWakeLock::kService)));
        lock = std::make_unique<ScreenWakeLock>(bus.connect(QStringLiteral("app")));
        settings.sections.theme.set(ThemeSettings{});
        settings.sections.theme.get().albumCoverStyle = AlbumCoverStyle::circle;
        settings.sections.theme.get().powerSaveMode = false;
        settings.sections.other.get().autoKeepScreenOn = true;
        init();
        // The song is already playing when the page gets its services, so the page has to pick up
        // the present state and not just later events.
        play(storeSongs({"a"}));
        page.setServices(&services);
        page.setUiState(&sharedUiState);
        page.setWakeLock(lock.get());
        page.setSettings(&settings.screen);
    }
    void TearDown() override
    {
        lock.reset();
        ScriptedPlaybackFixture::TearDown();
    }
    void setPlaying(bool playing)
    {
        // Player state and event change together, so reading the one or following the other gives
        // the same result.
        local.playing = playing;
        playerEvents.publish(PlayerEvent::ofPlaying(playing));
        test::drainEvents();
    }

    // Declared before the connections and the lock, so the bus outlives them.
    test::PrivateBus bus;
    CountingScreenSaver saver;
    QDBusConnection saverBus{QString()};
    std::unique_ptr<ScreenWakeLock> lock;
    ServerRegistry servers;
    SleepTimer sleepTimer{controller, appBus};
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
    NowPlayingController page;
};

TEST_F(NowPlayingControllerTest, DiscFollowsPlayingAndThePowerSaveRule)
{
    setPlaying(true);
    EXPECT_EQ(page.discMotion(), DiscMotion::turn);
    setPlaying(false);
    EXPECT_EQ(page.discMotion(), DiscMotion::hold);
    settings.sections.theme.get().powerSaveMode = true;
    // The setting above is changed in place, so the event is what announces it. With power saving
    // on, even a playing song leaves the disc at reset.
    appBus.publishEvent(ThemeChangedEvent{});
    setPlaying(true);
    EXPECT_EQ(page.discMotion(), DiscMotion::reset);
}

TEST_F(NowPlayingControllerTest, WakeLockOnlyOnTheShownLyricsTabWhilePlaying)
{
    setPlaying(true);
    sharedUiState.setNowPlayingPanelShown(true);
    page.setTabIndex(1); // wide: song, lyrics
    // All conditions hold now: playing, panel shown, lyrics tab chosen, setting on. The steps
    // below take them away in turn and expect the count to follow.
    ASSERT_TRUE(test::waitUntil([&] { return saver.held == 1; }));

    // The index stays 1 but no longer means the lyrics, so the layout change alone must release
    // the lock; index 2 takes it again.
    page.setWide(false); // narrow: the lyrics tab is the third
    ASSERT_TRUE(test::waitUntil([&] { return saver.held == 0; }));
    page.setTabIndex(2);
    ASSERT_TRUE(test::waitUntil([&] { return saver.held == 1; }));
    setPlaying(false);
    ASSERT_TRUE(test::waitUntil([&] { return saver.held == 0; }));
    setPlaying(true);
    ASSERT_TRUE(test::waitUntil([&] { return saver.held == 1; }));
    sharedUiState.setNowPlayingPanelShown(false);
    ASSERT_TRUE(test::waitUntil([&] { return saver.held == 0; }));

    // With the setting off the lock is left as it is.
    sharedUiState.setNowPlayingPanelShown(true);
    ASSERT_TRUE(test::waitUntil([&] { return saver.held == 1; }));
    // Turned off while the lock is held: hiding the panel, which released it before, now changes
    // nothing.
    settings.sections.other.get().autoKeepScreenOn = false;
    sharedUiState.setNowPlayingPanelShown(false);
    test::drainEvents();
    EXPECT_TRUE(lock->enabled());
}

TEST_F(NowPlayingControllerTest, OnlyAnAgreeingCallTogglesLyricsOnly)
{
    EXPECT_TRUE(page.lyricsOnly());
    // The argument has to match the present value for the switch to happen: false against true is
    // ignored, true against true turns it to false.
    page.setLyricsOnly(false);
    EXPECT_TRUE(page.lyricsOnly());
    page.setLyricsOnly(true);
    EXPECT_FALSE(page.lyricsOnly());
}

using namespace std::chrono_literals;

// Covers written as small files, as the cover cache holds them.
class NowPlayingCoverTest : public NowPlayingControllerTest {
protected:
    QString coverFile(const QString& name, QColor colour)
    {
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // An empty string stands for no picture showing, so a comparison with a path fails cleanly
    // instead of reading an empty optional.
    QString shownKey()
    {
        const auto& shown = page.background()->visible();
        return shown ? shown->key : QString();
    }
    QTemporaryDir dir;
};

TEST_F(NowPlayingCoverTest, FirstCoverAtOnceLaterOnlyTheNewestSongs)
{
    const QString a = coverFile(QStringLiteral("a"), Qt::red);
    const QString b = coverFile(QStringLiteral("b"), Qt::green);
    const QString c = coverFile(QStringLiteral("c"), Qt::blue);
    // A new page has had no cover yet, so the first is there as soon as the call returns. The 400
    // pixel file is held at a width of 200.
    NowPlayingController fresh;
    fresh.updateCover(a);
    ASSERT_TRUE(fresh.background()->visible());
    EXPECT_EQ(fresh.background()->visible()->key, a);
    EXPECT_EQ(fresh.background()->visible()->image.width(), 200);

    QSignalSpy switches(fresh.background(), &BackgroundImageSwitcher::changed);
    fresh.updateCover(b);
    clock->advance(1s);
    fresh.updateCover(c); // b's wait ends after c arrived: b is dropped
    clock->advance(500ms);
    clock->advance(2s);
    test::drainEvents();
    // By now 3.5 s have passed since b was given and 2.5 s since c, and the first cover still
    // shows without a single change.
    EXPECT_EQ(fresh.background()->visible()->key, a);
    EXPECT_EQ(switches.count(), 0);
    clock->advance(1s);
    clock->advance(2s);
    test::drainEvents();
    EXPECT_EQ(fresh.background()->visible()->key, c);
    // One change in all: the picture went straight from a to c, and b was never shown in between.
    EXPECT_EQ(switches.count(), 1);
}

TEST_F(NowPlayingCoverTest, UnreadableCoverLeavesThePictureShowing)
{
    const QString a = coverFile(QStringLiteral("a"), Qt::red);
    // Being a later cover, this one has to go through the delay, unlike the first cover of a new
    // page.
    page.updateCover(a); // the page's first cover came with the song "a" (none)
    clock->advance(1500ms);
    clock->advance(2s);
    test::drainEvents();
    ASSERT_EQ(shownKey(), a);

    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be opened but does not decode as an image, so loading fails only at
    // that step.
    file.write("not a picture");
    file.close();
    page.updateCover(broken);
    // The same time that brought cover a onto the screen passes again, so the old picture is not
    // there merely because the switch is still pending.
    clock->advance(1500ms);
    clock->advance(2s);
    test::drainEvents();
    EXPECT_EQ(shownKey(), a);
}

} // namespace
} // namespace vantelo

#include "NowPlayingControllerTest.moc"
