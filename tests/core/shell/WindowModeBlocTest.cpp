/*
 * Runs WindowModeBloc against a fake window that records its calls as text, and checks the order
 * of those calls, the sizes saved and the resulting state. User actions enter through the fake
 * window, commands enter as events, and the fake clock drives the delay before a size is saved. A
 * last test covers AppBloc, where restart requests become states and an equal state is not
 * published again.
 */
#include "core/shell/AppBloc.h"
#include "core/shell/WindowModeBloc.h"

#include "FakeClock.h"
#include "FakeWindowManager.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class WindowModeBlocTest : public ::testing::Test {
protected:
    WindowModeBlocTest()
        : bloc(window, QSizeF(1280, 720), [this](double w, double h) { saved << QSizeF(w, h); },
               QStringLiteral("韦朵"))
    {
        // Drops what the bloc's construction recorded, so a test compares just the calls its own
        // events cause.
        window.calls.clear();
    }

    // The bloc comes last because it uses the window while being built and its save callback
    // writes to saved.
    test::ScopedFakeClock clock;
    test::FakeWindowManager window;
    QList<QSizeF> saved;
    WindowModeBloc bloc;
};

} // namespace

TEST_F(WindowModeBlocTest, StartsFromTheStoredSizeWithTheTitle)
{
    EXPECT_EQ(bloc.state(), (WindowModeState{1280, 720, false}));
    EXPECT_EQ(window.title, QStringLiteral("韦朵"));
    EXPECT_EQ(bloc.state().toString(), QStringLiteral("WindowModeState { width: 1280.0, height: 720.0, miniMode: false }"));
}

TEST_F(WindowModeBlocTest, ContinuousResizeSavesOnceAfterTheLastEvent)
{
    for (int i = 0; i < 20; ++i) { // two seconds of dragging
        window.userResize(QSizeF(1100 + i, 700));
        clock->advance(100ms);
    }
    EXPECT_TRUE(saved.isEmpty());
    // The last resize came at 1900 ms and the loop left the clock at 2000. Adding 399 ms makes 499
    // ms of quiet, and the next millisecond completes the 500 after which the size is saved.
    clock->advance(399ms);
    EXPECT_TRUE(saved.isEmpty());
    clock->advance(1ms);
    EXPECT_EQ(saved, QList<QSizeF>{QSizeF(1119, 700)});
    // The state follows the saved size, so the window comes back at it.
    EXPECT_EQ(bloc.state(), (WindowModeState{1119, 700, false}));
}

TEST_F(WindowModeBlocTest, MiniWindowFromFullScreenAndBack)
{
    window.fullScreen = true;
    bloc.add(EnterMiniWindowEvent{});
    EXPECT_TRUE(bloc.miniMode());
    // Full screen is left before anything else, and the minimum drops to 300x50 before the size
    // does, so the old minimum cannot hold the window larger.
    EXPECT_EQ(window.calls, (QStringList{"setFullScreen 0", "setTitleBarButtonsVisible 0", "setMinimumSize 300x50",
                                         "setSize 300x50", "setResizable 0", "setAlwaysOnTop 1"}));
    EXPECT_FALSE(window.resizable);
    EXPECT_TRUE(window.alwaysOnTop);

    // Resizing the mini window saves nothing.
    window.userResize(QSizeF(300, 50));
    clock->advance(1s);
    EXPECT_TRUE(saved.isEmpty());

    window.calls.clear();
    // The size comes back as 1280x720, the one from before mini mode, because the mini size never
    // entered the saved value.
    bloc.add(RestoreWindowEvent{});
    EXPECT_FALSE(bloc.miniMode());
    EXPECT_EQ(window.calls,
              (QStringList{"setTitleBarButtonsVisible 1", "setMinimumSize 1000x600", "setSize 1280x720", "center",
                           "setResizable 1", "setAlwaysOnTop 0", "focus"}));
}

TEST_F(WindowModeBlocTest, CloseRequestsHideAndCloseEventRestoresHidden)
{
    window.visible = true;
    emit window.closeRequested();
    EXPECT_FALSE(window.visible);

    bloc.add(EnterMiniWindowEvent{});
    window.visible = true;
    window.calls.clear();
    bloc.add(CloseWindowEvent{});
    EXPECT_FALSE(window.visible);
    // Hiding comes before the calls that restore the normal window, so the change of size and
    // buttons happens out of sight.
    EXPECT_EQ(window.calls.first(), QStringLiteral("hide"));
    EXPECT_FALSE(bloc.miniMode());
}

TEST_F(WindowModeBlocTest, AFailingWindowCallEndsOnlyThatHandler)
{
    window.failOn = QStringLiteral("setSize");
    bloc.add(EnterMiniWindowEvent{});
    EXPECT_TRUE(bloc.miniMode()) << "the state emitted before the failure stays";
    // setAlwaysOnTop follows setSize in the sequence, so the exception keeps it from being
    // reached.
    EXPECT_FALSE(window.alwaysOnTop);
    window.failOn.clear();
    bloc.add(RestoreWindowEvent{});
    EXPECT_FALSE(bloc.miniMode());
}

TEST(AppBloc, RestartRequestsBecomeRestartedStates)
{
    AppBloc bloc;
    EXPECT_EQ(printed(bloc.state()), QStringLiteral("AppInitial"));
    int published = 0;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { ++published; });
    const RestartAppEvent event{false, true, QStringLiteral("s1")};
    EXPECT_EQ(event.toString(), QStringLiteral("RestartAppEvent { autoGoHome: false, showToast: true, oldServerId: s1 }"));
    bloc.add(event);
    EXPECT_EQ(printed(bloc.state()),
              QStringLiteral("AppRestarted { autoGoHome: true, showToast: true, oldServerId: s1 }"));
    bloc.add(event); // the same server again: an equal state, published once
    bloc.add(RestartAppEvent{true, true, std::nullopt});
    // The repeated event adds nothing; the one without a server id gives a different state and
    // makes the second publication.
    EXPECT_EQ(published, 2);
    EXPECT_EQ(printed(bloc.state()),
              QStringLiteral("AppRestarted { autoGoHome: true, showToast: true, oldServerId: null }"));
}
