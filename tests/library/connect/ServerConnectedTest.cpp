/*
 * Runs onServerConnected with every service replaced by a lambda that returns the row's value or
 * appends a word to a shared list. The order of words is therefore the order in which the work was
 * started. Each row has the same four opening words and differs in what follows the restore.
 */
#include "library/connect/ServerConnected.h"

#include "EventLoop.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

struct ConnectedCase {
    const char* name;
    bool autoPlayOnStart;
    bool restored;
    bool hasSong;
    std::optional<bool> answer;  // none: the question must not be asked
    // Words that follow home, autoDownload, sync and restore; an empty list means the run ends
    // with the restore.
    QStringList expectedAfterRestore;
};

class ServerConnected : public ::testing::TestWithParam<ConnectedCase> {};

TEST_P(ServerConnected, StartsTheBackgroundWorkThenRestoresAndMayAskToPlay)
{
    const ConnectedCase& c = GetParam();
    QStringList calls;
    ServerConnectedServices services;
    services.autoPlayOnStart = [&] { return c.autoPlayOnStart; };
    services.homeData = [&](HomeDataEvent event) {
        // A different home event gives a null pointer here, and the assertion leaves the lambda
        // before load is read.
        const auto* load = std::get_if<LoadHomeDataEvent>(&event);
        ASSERT_TRUE(load);
        EXPECT_TRUE(load->loadPlaylist && load->loadRecommend);
        EXPECT_FALSE(load->checkAndLoadRecommend || load->resetRecommendDate);
        calls << QStringLiteral("home");
    };
    services.backgroundTasks = [&](BackgroundTaskEvent event) {
        if (const auto* start = std::get_if<StartDownloadAudioEvent>(&event))
            calls << (start->checkDownloadPlaylist ? QStringLiteral("autoDownload") : QStringLiteral("download"));
        else if (const auto* sync = std::get_if<StartServerDataSyncEvent>(&event))
            calls << ((sync->force || sync->server) ? QStringLiteral("forcedSync") : QStringLiteral("sync"));
        else
            calls << QStringLiteral("other");
    };
    services.restorePlayQueue = [&]() -> QCoro::Task<bool> {
        calls << QStringLiteral("restore");
        co_return c.restored;
    };
    services.hasCurrentSong = [&] { return c.hasSong; };
    services.askAutoPlay = [&]() -> QCoro::Task<bool> {
        calls << QStringLiteral("ask");
        // A row without an answer still says yes, so a wrongly asked question adds ask to the list
        // and breaks the comparison.
        co_return c.answer.value_or(true);
    };
    services.play = [&]() -> QCoro::Task<> {
        calls << QStringLiteral("play");
        co_return;
    };
    services.raiseNowPlayingFlag = [&] { calls << QStringLiteral("nowPlaying"); };

    test::awaitTask(onServerConnected(services));

    const QStringList start{QStringLiteral("home"), QStringLiteral("autoDownload"), QStringLiteral("sync"),
                            QStringLiteral("restore")};
    EXPECT_EQ(calls, start + c.expectedAfterRestore);
}

// The first three rows each turn off one condition: the option, the restore or the current song.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerConnected,
    ::testing::Values(
        ConnectedCase{"OptionOff", false, true, true, std::nullopt, {}},
        ConnectedCase{"RestoreSkipped", true, false, true, std::nullopt, {}},
        ConnectedCase{"NoCurrentSong", true, true, false, std::nullopt, {}},
        ConnectedCase{"CountdownEnds", true, true, true, true, {"ask", "play", "nowPlaying"}},
        ConnectedCase{"Cancelled", true, true, true, false, {"ask"}}),
    [](const ::testing::TestParamInfo<ConnectedCase>& info) { return std::string(info.param.name); });

} // namespace
