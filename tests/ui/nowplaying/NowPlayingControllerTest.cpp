#include "core/settings/OtherSettings.h"
#include "core/settings/ThemeSettings.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/NowPlayingController.h"

#include "EventLoop.h"
#include "PrivateBus.h"

namespace vantelo {
namespace {

// A screen saver that counts the inhibitions held.
class CountingScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    int held = 0;
public slots:
    uint Inhibit(const QString&, const QString&) { return uint(++held); }
    void UnInhibit(uint) { --held; }
};

class NowPlayingControllerTest : public test::ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        ASSERT_TRUE(bus.isUp());
        saverBus = bus.connect(QStringLiteral("saver"));
        ASSERT_TRUE(saverBus.registerObject(QString::fromLatin1(ScreenWakeLock::kPath), &saver,
                                            QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(saverBus.registerService(QString::fromLatin1(ScreenWakeLock::kService)));
        lock = std::make_unique<ScreenWakeLock>(bus.connect(QStringLiteral("app")));
        themeSettingsHolder().set(ThemeSettings{});
        themeSettings().albumCoverStyle = AlbumCoverStyle::circle;
        themeSettings().powerSaveMode = false;
        otherSettings().autoKeepScreenOn = true;
        init();
        play(storeSongs({"a"}));
        page.setServices(&services);
        page.setUiState(&sharedUiState);
        page.setWakeLock(lock.get());
    }
    void TearDown() override
    {
        lock.reset();
        ScriptedPlaybackFixture::TearDown();
    }
    void setPlaying(bool playing)
    {
        local.playing = playing;
        playerEvents.publish(PlayerEvent::ofPlaying(playing));
        test::drainEvents();
    }

    test::PrivateBus bus;
    CountingScreenSaver saver;
    QDBusConnection saverBus{QString()};
    std::unique_ptr<ScreenWakeLock> lock;
    ServerRegistry servers;
    SleepTimer sleepTimer{controller, appEventBus()};
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
    NowPlayingController page;
};

TEST_F(NowPlayingControllerTest, DiscFollowsPlayingAndThePowerSaveRule)
{
    setPlaying(true);
    EXPECT_EQ(page.discMotion(), DiscMotion::turn);
    setPlaying(false);
    EXPECT_EQ(page.discMotion(), DiscMotion::hold);
    themeSettings().powerSaveMode = true;
    appEventBus().publishEvent(ThemeChangedEvent{});
    setPlaying(true);
    EXPECT_EQ(page.discMotion(), DiscMotion::reset);
}

TEST_F(NowPlayingControllerTest, WakeLockOnlyOnTheShownLyricsTabWhilePlaying)
{
    setPlaying(true);
    sharedUiState.setNowPlayingPanelShown(true);
    page.setTabIndex(1); // wide: song, lyrics
    ASSERT_TRUE(test::waitUntil([&] { return saver.held == 1; }));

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
    otherSettings().autoKeepScreenOn = false;
    sharedUiState.setNowPlayingPanelShown(false);
    test::drainEvents();
    EXPECT_TRUE(lock->enabled());
}

TEST_F(NowPlayingControllerTest, OnlyAnAgreeingCallTogglesLyricsOnly)
{
    EXPECT_TRUE(page.lyricsOnly());
    page.setLyricsOnly(false);
    EXPECT_TRUE(page.lyricsOnly());
    page.setLyricsOnly(true);
    EXPECT_FALSE(page.lyricsOnly());
}

} // namespace
} // namespace vantelo

#include "NowPlayingControllerTest.moc"
