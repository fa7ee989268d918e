/*
 * Sends hot-key events to the fixture's holder and checks what they cause: calls recorded by the
 * local player and the window, the controller's current song, the router's location. Each press is
 * added and the event loop drained before the checks, so they see the finished action.
 */
#include "tests/ui/shell/keys/HotkeyShellFixture.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

class HotkeyShellTest : public HotkeyShellFixture {
protected:
    void press(HotkeyEvent event)
    {
        hotkeys.add(std::move(event));
        drainEvents();
    }
};

} // namespace

TEST_F(HotkeyShellTest, EveryKindOfPressRunsItsAction)
{
    press(PressHotkeyEvent{HotKeyAction::playOrPause});
    EXPECT_EQ(local.calls, QStringList{"playOrPause"}) << "a menu item or in-window key";
    press(PressSystemHotkeyEvent{HotKeyAction::next});
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("b")) << "a global key";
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
    // True switches presses off. The press that follows is dropped, not kept for later: the list
    // is still empty after presses are switched on again below.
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
    // The holder outlives the shell and still takes the press, so an empty list shows that nothing
    // acts on it any more.
    shell.reset();
    press(PressHotkeyEvent{HotKeyAction::playOrPause});
    EXPECT_TRUE(local.calls.isEmpty());
}
