/*
 * Wires a HotkeyShell to the real action runner over scripted playback, a fake window manager and
 * test settings, so that a test can trigger hot keys and look at the player, window or router.
 * SetUp leaves two songs playing and an empty call record.
 */
#pragma once

#include "core/shell/HotkeyBloc.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/TvMode.h"
#include "core/shell/WindowModeBloc.h"
#include "library/hotkeys/HotKeyActions.h"
#include "playback/volume/VolumeBloc.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "core/bus/AppEventBus.h"
#include "ui/router/AppRouter.h"
#include "ui/router/RouterNavigator.h"
#include "ui/shell/keys/HotkeyShell.h"

#include "EventLoop.h"
#include "FakeWindowManager.h"
#include "tests/ui/support/TestSettings.h"

namespace vantelo::test {

// The hot-key shell over the real action executor: a scripted player playing
// songs "a" and "b", the real window-mode holder and a router of its own.
class HotkeyShellFixture : public WithTestSettings, public ScriptedPlaybackFixture {
protected:
    // WithTestSettings is the first base, so settings is already built when its sections are
    // passed on here.
    HotkeyShellFixture() : ScriptedPlaybackFixture(settings.sections) {}

    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        volume = std::make_unique<VolumeBloc>(controller, playerEvents, controller.settings());
        // The callback reads volume and the other members when an action runs, so they must
        // outlive the shell.
        shell = std::make_unique<HotkeyShell>(hotkeys, [this](HotKeyAction action) {
            return runHotKeyAction({controller, *volume, windowMode, sharedUiState, navigator, servers, database, tvMode},
                                   action);
        });
        init();
        play(storeSongs({"a", "b"}));
        // Drops the calls made by starting playback, leaving only those a test causes.
        local.calls.clear();
    }
    void TearDown() override
    {
        // The shell goes first because its callback dereferences volume; volume follows before the
        // base tears down playback.
        shell.reset();
        volume.reset();
        ScriptedPlaybackFixture::TearDown();
    }

    NoGlobalHotkeys platformKeys;
    // Holds on to members declared above it, as do windowMode, router and navigator below, so the
    // declaration order matters.
    HotkeyBloc hotkeys{platformKeys, {}, {}};
    FakeWindowManager window;
    WindowModeBloc windowMode{window, QSizeF(1000, 600), [](double, double) {}, QStringLiteral("Vantelo")};
    std::unique_ptr<VolumeBloc> volume;
    TvMode tvMode;
    AppEventBus routeBus;
    AppRouter router{routeBus};
    RouterNavigator navigator{&router};
    ServerRegistry servers;
    std::unique_ptr<HotkeyShell> shell;
};

} // namespace vantelo::test
