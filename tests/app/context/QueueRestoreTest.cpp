#include "app/context/AppContext.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "library/connect/ServerConnected.h"
#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerController.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include "EventLoop.h"
#include "PlaybackSettings.h"
#include "RunningTask.h"
#include "TempAppDirs.h"
#include "tests/store/support/LibraryFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// The player as start-up builds and starts it, over a saved queue of one
// song, and the work after each server connection wired to it.
class QueueRestoreTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        context.settingsStore().openAt(QDir(dirs.root()).filePath(QStringLiteral("settings.json")));
        usePlaybackTestSettings(context.settings());
        context.settings().player.get().autoPlayOnStart = true;
        awaitTask(context.database().open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        const SongEntity song = LibraryFixture::song(QStringLiteral("s1"), QStringLiteral("Tone"), QStringLiteral("srv"));
        awaitTask(SongQueries(context.database()).saveSongsWithLocalState({song}));
        awaitTask(SongQueries(context.database()).saveQueueOrder({song.rowId}));
        context.settingsStore().savedPlayQueue() =
            PlayQueue({}, 0, {0}, QStringLiteral("q"), PlayMode::all).toJson();
    }
    void TearDown() override { context.settingsStore().close(); }

    // One connection's start-up work, answering the Auto Play question "no".
    void connectOnce(PlaybackSystem& playback)
    {
        ServerConnectedServices services;
        services.homeData = [](HomeDataEvent) {};
        services.backgroundTasks = [](BackgroundTaskEvent) {};
        useServerConnectedPlayer(services, playback);
        services.askAutoPlay = [this]() -> QCoro::Task<bool> {
            ++asked;
            co_return false;
        };
        services.raiseNowPlayingFlag = [] {};
        awaitTask(onServerConnected(services));
    }

    TempAppDirs dirs;
    AppContext context{AppContext::Options{{{"ao", "null"}, {"ao-null-untimed", "yes"}}}};
    int asked = 0;
};

// Start-up starts the player without waiting; the connection that follows
// (after that start has finished, or while it runs) asks the question once
// per run.
TEST_P(QueueRestoreTest, TheAutoPlayQuestionFollowsTheStartUpRestoreOnce)
{
    const bool startFinishedFirst = GetParam();
    PlaybackSystem& playback = context.createPlayback();
    RunningTask<bool> started(playback.start());
    if (startFinishedFirst)
        ASSERT_TRUE(waitUntil([&] { return started.done(); }));
    connectOnce(playback);
    EXPECT_TRUE(started.done());
    ASSERT_TRUE(playback.controller().currentSong());
    EXPECT_EQ(asked, 1);
    connectOnce(playback);
    EXPECT_EQ(asked, 1) << "a later connection restores nothing";
}

INSTANTIATE_TEST_SUITE_P(StartOrder, QueueRestoreTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "StartFinishedFirst" : "ConnectedWhileStarting");
                         });

} // namespace
} // namespace vantelo::test
