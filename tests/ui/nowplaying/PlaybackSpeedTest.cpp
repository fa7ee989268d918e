/*
 * Checks playback speed from two sides: what the dialog shows and sends to a playing engine, and
 * which setting a chosen speed is stored in. The first fixture plays a song, lets the speed model
 * act through the services object, and compares the dialog's texts with the engine's rate. The
 * second swaps the real engine for a scripted one whose song length can be changed at will, so one
 * song can count as long or short audio. Engine and store answer through the event loop, hence the
 * waits and drains before their results are read.
 */
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/PlaybackHarness.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/PlaybackSpeedModel.h"
#include "tests/ui/support/TestSettings.h"

#include "EventLoop.h"
#include "QmlScreen.h"

namespace vantelo {
namespace {

using namespace std::chrono_literals;

// The dialog over the real engine (timed null output).
class PlaybackSpeedTest : public test::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        start({{"ao", "null"}});
        test::awaitTask(controller->playQueue(PlayQueue(storeSongs({{QStringLiteral("talk"), 60}}), 0, {}, "q", PlayMode::all)));
        // The rate checks read a player that has a song running, so setup does not end before
        // playback has begun.
        ASSERT_TRUE(test::waitUntil([&] { return local->isPlaying(); }));
        services = std::make_unique<NowPlayingServices>(*controller, playerEvents, *sleepTimer, servers, database);
    }
    void TearDown() override
    {
        // Taken down from the outside in: the dialog uses the speed model, the model uses the
        // services, and the services refer to the controller that the base fixture tears down
        // last.
        screen.reset();
        speed.reset();
        services.reset();
        PlaybackFixture::TearDown();
    }
    void open()
    {
        speed = std::make_unique<PlaybackSpeedModel>();
        speed->setServices(services.get());
        screen = std::make_unique<test::QmlScreen>(appBus, QSize(900, 600));
        ASSERT_TRUE(screen->loadData("import Vantelo\nPlaybackSpeedDialog {}", {{"speed", QVariant::fromValue(speed.get())}}))
            << screen->errors().toStdString();
    }
    // Texts of the presets drawn as selected. An empty list means the shown speed matches no
    // preset.
    QStringList highlighted() const
    {
        QStringList shown;
        for (QQuickItem* preset : screen->items(QStringLiteral("speedPreset"))) {
            if (preset->property("shown").toBool())
                shown << preset->property("text").toString();
        }
        return shown;
    }

    ServerRegistry servers;
    std::unique_ptr<NowPlayingServices> services;
    std::unique_ptr<PlaybackSpeedModel> speed;
    std::unique_ptr<test::QmlScreen> screen;
};

TEST_F(PlaybackSpeedTest, OpensAtTheSpeedInForceAndAppliesAPresetAtOnce)
{
    // The speed is set before the dialog opens, so 1.5 must be read from the player and cannot
    // come from a press in the dialog.
    test::awaitTask(services->setPlaybackSpeed(1.5));
    ASSERT_TRUE(test::waitUntil([&] { return local->rate() == 1.5; }));
    open();
    EXPECT_EQ(screen->texts(QStringLiteral("playbackSpeedCurrent")), QStringList{QStringLiteral("Current: 1.5x")});
    EXPECT_EQ(highlighted(), QStringList{QStringLiteral("1.5x")});
    EXPECT_DOUBLE_EQ(screen->item(QStringLiteral("playbackSpeedSlider"))->property("value").toDouble(), 1.5);

    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("speedPreset"), QStringLiteral("0.8x"))));
    ASSERT_TRUE(test::waitUntil([&] { return local->rate() == 0.8; }));
    EXPECT_EQ(highlighted(), QStringList{QStringLiteral("0.8x")});
    EXPECT_EQ(screen->texts(QStringLiteral("playbackSpeedCurrent")), QStringList{QStringLiteral("Current: 0.8x")});
}

// Traces one slide: 1.3 and then 0.0 change only the text while the engine stays at 1.0. Letting
// go at 0.0 turns the value into 0.1, and only then does the engine's rate move.
TEST_F(PlaybackSpeedTest, SlidingShowsOnlyAndReleasingAtZeroAppliesATenth)
{
    open();
    speed->slide(1.3);
    EXPECT_EQ(speed->currentText(), QStringLiteral("Current: 1.3x"));
    EXPECT_TRUE(highlighted().isEmpty());
    speed->slide(0.0);
    EXPECT_EQ(speed->currentText(), QStringLiteral("Current: 0.0x"));
    // Without this drain a wrongly queued rate change would still be pending, and the check below
    // would pass for the wrong reason.
    test::drainEvents();
    EXPECT_EQ(local->rate(), 1.0);

    speed->release();
    EXPECT_EQ(speed->currentText(), QStringLiteral("Current: 0.1x"));
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(local->rate() - 0.1) < 1e-9; }));
}

// Which speed a press stores, on a controller whose back end reports any length.
class SpeedStorageTest : public test::WithTestSettings, public test::ScriptedPlaybackFixture {
protected:
    // WithTestSettings is the first base, so its settings already exist when the playback fixture
    // is given their sections.
    SpeedStorageTest() : ScriptedPlaybackFixture(settings.sections) {}

    QString storedPlayerSettings() { return settingsStore.values()->string(QStringLiteral("player_settings")).value_or(QString()); }

    ServerRegistry servers;
    // Declared before the services, which are built with a reference to it. Members are built in
    // this order and destroyed in reverse.
    SleepTimer sleepTimer{controller, appBus};
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
};

TEST_F(SpeedStorageTest, RememberedLongAudioWritesOnlyTheLongAudioSpeed)
{
    settings.sections.other.get().rememberLongAudioSpeed = true;
    settings.sections.player.get().longAudioMinDuration = 7;
    init();
    play(storeSongs({"talk"}));
    test::awaitTask(controller.switchPlayerBackend(OutputDevice{PlayerType::dlna, ConnectingState::disconnected, "r", "R"}));
    PlaybackSpeedModel speed;
    speed.setServices(&services);

    // With the minimum set to 7 above, two hours counts as long audio and four minutes does not.
    // The length is swapped under the same song, so nothing but the length decides which speed
    // applies.
    dlna.length = 2h;
    speed.choose(1.2);
    test::drainEvents();
    EXPECT_EQ(settings.sections.player.get().longAudioSpeed, 1.2);
    EXPECT_TRUE(storedPlayerSettings().contains(QStringLiteral("\"longAudioSpeed\":1.2")));
    dlna.length = 4min;
    EXPECT_EQ(controller.speedInForce(), 1.0); // the normal speed stayed

    // Snapshot taken before the short-audio press. An equal string afterwards proves that 1.5 was
    // not written to the player settings at all.
    const QString stored = storedPlayerSettings();
    speed.choose(1.5);
    test::drainEvents();
    EXPECT_EQ(controller.speedInForce(), 1.5);
    EXPECT_EQ(settings.sections.player.get().longAudioSpeed, 1.2);
    EXPECT_EQ(storedPlayerSettings(), stored);
    // Back at the long length the remembered 1.2 applies again, so the two speeds are held side by
    // side and 1.5 did not replace it.
    dlna.length = 2h;
    EXPECT_EQ(controller.speedInForce(), 1.2);
}

} // namespace
} // namespace vantelo
