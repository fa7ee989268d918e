#include "core/shell/HotkeyBloc.h"
#include "core/shell/WindowModeBloc.h"
#include "library/hotkeys/HotKeyActions.h"
#include "playback/volume/VolumeBloc.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/router/AppRouter.h"
#include "ui/router/RouterNavigator.h"
#include "ui/shell/keys/HotkeyShell.h"

#include "EventLoop.h"
#include "FakeWindowManager.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// The shell over the real action executor: a scripted player, the real
// window-mode holder and the shell's router.
class HotkeyShellTest : public ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        volume = std::make_unique<VolumeBloc>(controller, playerEvents);
        shell = std::make_unique<HotkeyShell>(hotkeys, [this](HotKeyAction action) {
            return runHotKeyAction({controller, *volume, windowMode, sharedUiState, navigator, servers, database},
                                   action);
        });
        init();
        play(storeSongs({"a", "b"}));
        local.calls.clear();
    }
    void TearDown() override
    {
        shell.reset();
        volume.reset();
        ScriptedPlaybackFixture::TearDown();
    }
    void press(HotkeyEvent event)
    {
        hotkeys.add(std::move(event));
        drainEvents();
    }

    NoGlobalHotkeys platformKeys;
    HotkeyBloc hotkeys{platformKeys, {}, {}};
    FakeWindowManager window;
    WindowModeBloc windowMode{window, QSizeF(1000, 600), [](double, double) {}, QStringLiteral("Vantelo")};
    std::unique_ptr<VolumeBloc> volume;
    AppRouter router;
    RouterNavigator navigator{router};
    ServerRegistry servers;
    std::unique_ptr<HotkeyShell> shell;
};

} // namespace

TEST_F(HotkeyShellTest, EveryKindOfPressRunsItsAction)
{
    press(PressHotkeyEvent{HotKeyAction::playOrPause});
    EXPECT_EQ(local.calls, QStringList{"playOrPause"}) << "a menu item or in-window key";
    press(PressSystemHotkeyEvent{HotKeyAction::next});
    EXPECT_EQ(controller.currentSong()->itemId, QStringLiteral("b")) << "a global key";
    press(PressHotkeyEvent{HotKeyAction::playOrPause});
    EXPECT_EQ(local.calls.count(QStringLiteral("playOrPause")), 2) << "the same action twice acts twice";

    router.push(QStringLiteral("/settings"));
    press(PressHotkeyEvent{HotKeyAction::popPage});
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/")) << "the router goes back";
    press(PressHotkeyEvent{HotKeyAction::pushSearchPage});
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/search"));
}

TEST_F(HotkeyShellTest, SettingsChangesAndIgnoredPressesDoNothing)
{
    press(ToggleHotkeyStatusEvent{true});
    press(PressHotkeyEvent{HotKeyAction::playOrPause});
    EXPECT_TRUE(local.calls.isEmpty()) << "presses are switched off while the user types";
    press(PressHotkeyEvent{HotKeyAction::closeWindow, true});
    EXPECT_TRUE(window.calls.contains(QStringLiteral("hide"))) << "Close Window works while presses are off";
    press(ToggleHotkeyStatusEvent{false});
    press(PressHotkeyEvent{HotKeyAction::none});
    EXPECT_TRUE(local.calls.isEmpty());
}

TEST_F(HotkeyShellTest, NoActionRunsAfterTheShellIsGone)
{
    shell.reset();
    press(PressHotkeyEvent{HotKeyAction::playOrPause});
    EXPECT_TRUE(local.calls.isEmpty());
}
