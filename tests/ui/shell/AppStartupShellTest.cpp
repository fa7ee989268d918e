#include "ui/shell/AppStartupShell.h"

#include "core/text/ToastCenter.h"
#include "core/bus/AppEventBus.h"
#include "ui/router/AppRouter.h"
#include "ui/shell/LibraryNotifier.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

class AppStartupShellTest : public ::testing::Test {
protected:
    AppStartupShellTest()
    {
        ToastCenter::instance().clear();
        library.setNoLibrary(true);
    }
    ~AppStartupShellTest() override { ToastCenter::instance().clear(); }

    StartupShellActions actions()
    {
        return StartupShellActions{
            [this](BackgroundTaskEvent event) {
                sent.push_back(std::visit([](const auto& e) { return e.toString(); }, event));
            },
            [this] { sent.push_back("hotkeys"); },
            [this] { sent.push_back("update check"); },
            [this] { sent.push_back("after first connection"); },
            [this] { sent.push_back("scan"); },
            [this](bool load) { sent.push_back(load ? "load home" : "clear home"); },
            [this] { sent.push_back("reset counter"); },
        };
    }
    std::vector<QString> take() { return std::exchange(sent, {}); }
    QString overlay() const
    {
        return ToastCenter::instance().loadingVisible() ? ToastCenter::instance().loadingMessage() : QString();
    }

    AppEventBus routeBus;
    AppRouter router{routeBus};
    LibraryNotifier library;
    std::vector<QString> sent;
    AppStartupShell shell{actions(), router, library};
};

} // namespace

TEST_F(AppStartupShellTest, APlainStartConnectsOnceWithoutOverlay)
{
    shell.afterFirstFrame();
    ASSERT_EQ(take().size(), 3u);
    shell.onBackgroundTaskState(ConnectServerTaskFinished{});
    EXPECT_EQ(take(), (std::vector<QString>{"after first connection", "scan"}));
    shell.onBackgroundTaskState(ConnectServerTaskFinished{});
    EXPECT_EQ(take(), (std::vector<QString>{"scan"}));
    shell.onBackgroundTaskState(SyncServerDataTaskFinished{});
    EXPECT_EQ(take(), (std::vector<QString>{"load home"}));
    EXPECT_EQ(overlay(), QString());
    EXPECT_TRUE(library.noLibrary());
}

TEST_F(AppStartupShellTest, ARestartCancelsThenReconnectsAndReturnsToTheStartPage)
{
    router.push(QStringLiteral("/settings"));
    shell.onBackgroundTaskState(ConnectServerTaskFinished{});
    take();
    // A cancellation nobody asked for changes nothing.
    shell.onBackgroundTaskState(SyncServerDataTaskCanceled{});
    EXPECT_TRUE(take().empty());

    shell.onAppState(AppRestarted{true, true, QStringLiteral("s1")});
    EXPECT_EQ(overlay(), "Cancel Current Tasks...");
    const auto cancelling = take();
    ASSERT_EQ(cancelling.size(), 4u);
    EXPECT_EQ(cancelling[0], "clear home");

    shell.onBackgroundTaskState(SyncServerDataTaskCanceled{});
    EXPECT_EQ(overlay(), "Connecting to the server");
    const auto reconnecting = take();
    ASSERT_EQ(reconnecting.size(), 2u);
    EXPECT_EQ(reconnecting[0], "reset counter");

    shell.onBackgroundTaskState(ConnectServerTaskFinished{});
    EXPECT_EQ(overlay(), QString());
    EXPECT_EQ(router.currentLocation(), "/");
    EXPECT_EQ(router.stack().size(), 1u);
    EXPECT_FALSE(library.noLibrary());
    EXPECT_EQ(take(), (std::vector<QString>{"after first connection", "scan"}));
}
