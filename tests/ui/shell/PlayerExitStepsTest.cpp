#include "ui/shell/PlayerExitSteps.h"

#include "core/settings/SettingsSections.h"
#include "core/text/ToastCenter.h"
#include "playback/session/MediaSessionHandler.h"
#include "playback/session/MediaSessionStart.h"
#include "ui/widgets/panel/PanelController.h"

#include "FakeClock.h"
#include "PlaybackSettings.h"
#include "tests/playback/player/PlaybackHarness.h"
#include "tests/server/core/LoggedLines.h"

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// Leaving the application with the real player: engine, controller, media
// session, library file and settings store.
class PlayerExitStepsTest : public PlaybackFixture {
protected:
    void TearDown() override
    {
        session.reset();
        ToastCenter::instance().clear();
        PlaybackFixture::TearDown();
    }

    void startSession() { session = startMediaSession(*controller, playerEvents, appBus, nullptr); }

    QCoro::Task<> exit()
    {
        return exitApp(panels, playerExitSteps(*controller, *session, [this] { quitAt = clock->monotonic(); }));
    }

    ScopedFakeClock clock;
    // The settings of a controller a test builds itself.
    SettingsSections bareSettings;
    PanelController panels;
    std::unique_ptr<MediaSessionHandler> session;
    std::optional<std::chrono::milliseconds> quitAt;
};

TEST_F(PlayerExitStepsTest, StopsThePlayerAndTheSessionSavesThePositionAndQuits1300MsLater)
{
    start({{"ao", "null"}});
    startSession();
    const QList<QueueSong> songs = storeSongs({{"first-long", 60}, {"second-long", 60}});
    awaitTask(controller->playQueue(PlayQueue(songs, 1, {}, QStringLiteral("q"), PlayMode::all)));
    ASSERT_TRUE(waitUntil([&] { return engine->playing() && engine->position() > 0ms; }));
    const auto savedFrom = clock->monotonic();

    QCoro::Task<> exiting = exit();
    // Starting the queue saved it too, at position 0: wait for the exit's own save.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<Json> saved = settingsStore.readJson(kSavedPlayQueueKey);
        return !settingsStore.isPlayQueueSavePending() && saved && (*saved)["position"].get<qint64>() > 0;
    })) << "the exit saves the position reached";
    // The engine's and the session's last events arrive on the loop after the stops.
    EXPECT_TRUE(waitUntil([&] { return !engine->playing() && !session->playbackState().playing; }));
    EXPECT_EQ(ToastCenter::instance().loadingMessage(), "Exiting app...");
    const Json stored = *settingsStore.readJson(kSavedPlayQueueKey);
    EXPECT_EQ(stored["currentIndex"], 0) << "the chosen song leads the saved order";
    EXPECT_GT(stored["position"].get<qint64>(), 0);
    const QList<SongEntity> queued = awaitTask(SongQueries(database).queryQueuedSongs());
    ASSERT_EQ(queued.size(), 2);
    EXPECT_EQ(queued[0].id, QStringLiteral("second-long"));

    clock->advance(1299ms);
    drainEvents();
    EXPECT_FALSE(quitAt);
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return quitAt.has_value(); }));
    EXPECT_EQ(*quitAt - savedFrom, 1300ms);
}

TEST_F(PlayerExitStepsTest, WithoutABackEndTheFailedStopsAreLoggedAndTheAppStillQuits)
{
    // A start-up that stopped before the player got its back ends.
    usePlaybackTestSettings(bareSettings);
    controller = std::make_unique<PlayerController>(playerEvents, database, appBus, connectivity, sharedUiState, bareSettings);
    startSession();
    LoggedLines log;

    QCoro::Task<> exiting = exit();
    drainEvents();
    clock->advance(1300ms);
    ASSERT_TRUE(waitUntil([&] { return quitAt.has_value(); }));
    EXPECT_TRUE(log.text().contains(QStringLiteral("[exit] stopping the player failed")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("[exit] stopping the media session failed")));
}

} // namespace
} // namespace vantelo::test
