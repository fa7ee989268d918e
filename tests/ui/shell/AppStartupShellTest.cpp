/*
 * Drives the start-up shell through its public calls and checks what it does in return. Each
 * action handed to the shell appends one line to a shared list: task events as their toString
 * text, the others as fixed words, so a single list shows the order across both kinds. A test
 * makes a call, takes the list, which also empties it, and compares. The remaining effects are
 * read from the router, the library notifier and the process-wide toast center.
 */
#include "ui/shell/AppStartupShell.h"

#include "core/text/ToastCenter.h"
#include "core/bus/AppEventBus.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/LibraryNotifier.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

class AppStartupShellTest : public ::testing::Test {
protected:
    // The toast center is one instance for the whole process, so an overlay left by another test
    // would show up in overlay() here. The library starts flagged as missing so that the tests can
    // see who lifts the flag: a plain connection leaves it set, a restart clears it.
    AppStartupShellTest()
    {
        ToastCenter::instance().clear();
        library.setNoLibrary(true);
    }
    ~AppStartupShellTest() override { ToastCenter::instance().clear(); }

    // The callbacks are matched to the struct's members by position and capture this, so a shell
    // built from them must not be used after the fixture is gone.
    StartupShellActions actions()
    {
        return StartupShellActions{
            [this](BackgroundTaskEvent event) {
                sent.push_back(std::visit([](const auto& e) { return e.toString(); }, event));
                // The reply runs inside the shell's own call, after the event is recorded. A test
                // that sets answer therefore re-enters the shell while it is still sending.
                if (answer)
                    answer(event);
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
    // A null string stands for no overlay. QString compares null and empty as equal, so an overlay
    // with an empty message would read the same.
    QString overlay() const
    {
        return ToastCenter::instance().loadingVisible() ? ToastCenter::instance().loadingMessage() : QString();
    }

    AppEventBus routeBus;
    AppRouter router{routeBus};
    LibraryNotifier library;
    std::vector<QString> sent;
    std::function<void(const BackgroundTaskEvent&)> answer;  // the tasks' reply, when it comes at once
    // Declared last because it takes the router and the library by name: they are built before it
    // and destroyed after it.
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
    // The first-connection action belongs to the first finish; a repeated finish still scans.
    EXPECT_EQ(take(), (std::vector<QString>{"scan"}));
    shell.onBackgroundTaskState(SyncServerDataTaskFinished{});
    EXPECT_EQ(take(), (std::vector<QString>{"load home"}));
    EXPECT_EQ(overlay(), QString());
    EXPECT_TRUE(library.noLibrary());
}

TEST_F(AppStartupShellTest, ARestartCancelsThenReconnectsAndReturnsToTheStartPage)
{
    // Gives the restart something to undo: by the end the location is "/" again and the stack
    // holds one page.
    router.push(QStringLiteral("/settings"));
    shell.onBackgroundTaskState(ConnectServerTaskFinished{});
    take();
    // A cancellation nobody asked for changes nothing.
    shell.onBackgroundTaskState(SyncServerDataTaskCanceled{});
    EXPECT_TRUE(take().empty());

    shell.onAppState(AppRestarted{true, true, QStringLiteral("s1")});
    EXPECT_EQ(overlay(), "Cancel Current Tasks...");
    const auto cancelling = take();
    // Counts all four actions but pins just the first: the home page is cleared before anything
    // else is sent.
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
    // The first-connection action was already used up before the restart, so seeing it here shows
    // that the restart arms it again.
    EXPECT_EQ(take(), (std::vector<QString>{"after first connection", "scan"}));
}

// A sync with nothing to cancel answers at once, and the new connection check
// it starts comes after the old check's cancellation, not before it.
TEST_F(AppStartupShellTest, ARestartsReconnectionCheckOutlivesItsOwnCancellations)
{
    answer = [this](const BackgroundTaskEvent& event) {
        if (std::holds_alternative<CancelServerDataSyncEvent>(event))
            shell.onBackgroundTaskState(SyncServerDataTaskCanceled{});
    };
    shell.onAppState(AppRestarted{true, true, std::nullopt});
    const auto sentNow = take();
    // Gives the index of the first line with this prefix, or the list's size when there is none.
    // That is why the start event is first checked to lie below the size: a missing one would
    // otherwise count as later than both cancellations.
    const auto at = [&](const QString& prefix) {
        return std::find_if(sentNow.begin(), sentNow.end(), [&](const QString& line) { return line.startsWith(prefix); })
               - sentNow.begin();
    };
    ASSERT_LT(at(QStringLiteral("StartOfflineModeCheckEvent")), std::ptrdiff_t(sentNow.size()));
    EXPECT_GT(at(QStringLiteral("StartOfflineModeCheckEvent")), at(QStringLiteral("CancelOfflineModeCheckEvent")));
    EXPECT_GT(at(QStringLiteral("StartOfflineModeCheckEvent")), at(QStringLiteral("CancelDownloadAudioEvent")));
}

// The first-frame work (connection check, hot keys, update check) needs the
// server clients, which start-up makes after that frame: it starts once both
// are there, in either order, and once only.
TEST_F(AppStartupShellTest, FirstFrameWorkWaitsForTheFrameAndTheServerClients)
{
    enum Call { frame, clients };
    struct Case {
        std::vector<Call> calls;
        // Holds one count per entry of calls: how many actions that single call set off.
        std::vector<size_t> sentAfterEach;
    };
    // In the last case the repeated frame sends nothing, the first clients call completes the pair
    // and sends 3, and the two calls after it send 0.
    const Case cases[] = {
        {{frame, clients}, {0, 3}},
        {{clients, frame}, {0, 3}},
        {{frame, frame, clients, clients, frame}, {0, 0, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each case needs a new shell, as what has already arrived is remembered from call to
        // call. All of them record into the fixture's list.
        AppStartupShell startup{actions(), router, library};
        for (size_t i = 0; i < c.calls.size(); ++i) {
            if (c.calls[i] == frame)
                startup.onFirstFrame();
            else
                startup.onServerClientsReady();
            const std::vector<QString> sent = take();
            ASSERT_EQ(sent.size(), c.sentAfterEach[i]) << "call " << i;
            if (!sent.empty()) {
                EXPECT_TRUE(sent[0].startsWith(QStringLiteral("StartOfflineModeCheckEvent"))) << sent[0].toStdString();
                EXPECT_EQ(sent[1], "hotkeys");
                EXPECT_EQ(sent[2], "update check");
            }
        }
    }
}
