#include "core/text/ToastCenter.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/player/PlaybackMessages.h"
#include "playback/player/SoundDeviceState.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/PlaybackHarness.h"
#include "ui/nowplaying/ControlBarModel.h"

#include "EventLoop.h"

#include <QSignalSpy>

namespace vantelo {
namespace {

// The real engine with an output that cannot open: ALSA on a device that
// does not exist, as on a machine whose only sound card is gone.
class NoSoundDeviceTest : public test::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        ToastCenter::instance().clear();
        start({{"ao", "alsa"}, {"audio-device", "alsa/vantelo-no-such-device"}});
        services = std::make_unique<NowPlayingServices>(*controller, playerEvents, *sleepTimer, servers, database);
        bar.setServices(services.get());
        appBus.eventsOfType<SoundDeviceState>().listen(&context, [this](const SoundDeviceState& s) { states << s; });
        // Toasts close by themselves after a while: each is noted as it opens.
        ToastCenter& center = ToastCenter::instance();
        QObject::connect(&center, &QAbstractItemModel::rowsInserted, &context, [this, &center](const QModelIndex&, int, int last) {
            toasts << std::pair(center.kindAt(last), center.messageAt(last));
        });
    }
    void TearDown() override
    {
        bar.setServices(nullptr);
        services.reset();
        ToastCenter::instance().clear();
        PlaybackFixture::TearDown();
    }

    ServerRegistry servers;
    std::unique_ptr<NowPlayingServices> services;
    ControlBarModel bar;
    QObject context;
    QList<SoundDeviceState> states;
    QList<std::pair<ToastKind, QString>> toasts;
};

TEST_F(NoSoundDeviceTest, PlaySaysThereIsNoSoundDeviceAndTriesAgainWhenTheDevicesChange)
{
    QSignalSpy failures(engine.get(), &MpvEngine::outputFailed);
    test::awaitTask(controller->playQueue(PlayQueue(storeSongs({{QStringLiteral("quiet"), 5}}), 0, {}, "q", PlayMode::all)));
    ASSERT_TRUE(test::waitUntil([&] { return !states.isEmpty(); }));
    EXPECT_EQ(states, QList<SoundDeviceState>{SoundDeviceState{true}});
    EXPECT_FALSE(local->isPlaying());
    EXPECT_TRUE(bar.soundDeviceMissing());
    EXPECT_EQ(toasts, (QList<std::pair<ToastKind, QString>>{{ToastKind::error, msg::noSoundDevice.text()}}));

    // Nothing happens on its own while the devices stay as they are.
    const int opens = addresses.opens;
    test::drainEvents();
    EXPECT_EQ(addresses.opens, opens);

    // A device was plugged in: the song is opened again, to play.
    emit engine->audioDevicesChanged({AudioDevice{QStringLiteral("alsa/usb"), QStringLiteral("USB headset")}});
    ASSERT_TRUE(test::waitUntil([&] { return addresses.opens == opens + 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return failures.size() == 2; }));
    test::drainEvents();
    EXPECT_TRUE(bar.soundDeviceMissing()) << "this device does not open either";
    EXPECT_EQ(toasts.size(), 1) << "the user was told once";
}

} // namespace
} // namespace vantelo
