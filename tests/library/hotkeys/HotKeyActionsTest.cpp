/*
 * Runs hotkey actions through runHotKeyAction and checks what each one changes: the player calls,
 * the current song, the window mode, the now-playing panel or the page stack. The fixture bundles
 * its objects into HotKeyTargets, so the actions work on the same state the tests read afterwards.
 * Navigation goes to a fake router that keeps plain lists. A test calls init and play before it
 * uses actions that need a song. The last test calls the page-opening functions directly, without
 * a hotkey.
 */
#include "core/shell/HotkeyBloc.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/TvMode.h"
#include "core/text/ToastCenter.h"
#include "core/shell/WindowModeBloc.h"
#include "library/hotkeys/AppNavigator.h"
#include "library/hotkeys/HotKeyActions.h"
#include "playback/volume/VolumeBloc.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"

#include "FakeWindowManager.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// The router as the actions see it: a stack of locations.
class FakeNavigator : public AppNavigator {
public:
    // The stack must keep at least one entry, because currentLocation and go use its last element.
    // canPop guards this by being false when one location is left.
    QStringList stack{QStringLiteral("/")};
    // Holds one entry for each push. Neither go nor pop touches it, so its positions need not
    // match those of the stack.
    QList<QVariantMap> arguments;
    QString currentLocation() const override { return stack.last(); }
    bool canPop() const override { return stack.size() > 1; }
    void pop() override { stack.removeLast(); }
    void go(const QString& location) override { stack.last() = location; }
    void push(const QString& location, const QVariantMap& args) override
    {
        stack << location;
        arguments << args;
    }
    // Finishes at once, since a change of the lists has no page transition to wait for.
    QCoro::Task<> settled() override { co_return; }
};

class HotKeyActionsTest : public ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        // The bloc takes the controller and its settings, so it is created after the base SetUp
        // has run and not as a plain member.
        volume = std::make_unique<VolumeBloc>(controller, playerEvents, controller.settings()); // reads the player settings
    }
    void TearDown() override
    {
        // Released before the base TearDown, so the bloc does not outlive the playback setup it
        // was built on.
        volume.reset();
        ScriptedPlaybackFixture::TearDown();
    }
    HotKeyTargets targets() { return {controller, *volume, windowMode, sharedUiState, navigator, servers, database, tvMode}; }
    void run(HotKeyAction action)
    {
        // The action is awaited and the events it left behind are handled, so a test can compare
        // results directly after run.
        awaitTask(runHotKeyAction(targets(), action));
        drainEvents();
    }

    FakeWindowManager window;
    // Must stay declared below window: members are initialised in order of declaration, and this
    // one is given the window.
    WindowModeBloc windowMode{window, QSizeF(1000, 600), [](double, double) {}, QStringLiteral("Vantelo")};
    std::unique_ptr<VolumeBloc> volume;
    FakeNavigator navigator;
    TvMode tvMode;
    ServerRegistry servers;
};

} // namespace

TEST_F(HotKeyActionsTest, EachActionReachesItsTarget)
{
    init();
    play(storeSongs({"a", "b"}));
    local.calls.clear();
    struct Row {
        HotKeyAction action;
        QStringList localCalls;
    };
    // The order of the rows matters for the volume: down goes from 1.0 to 0.9, and up then returns
    // from 0.9 to 1.0.
    const QList<Row> rows{
        {HotKeyAction::none, {}},
        {HotKeyAction::playOrPause, {"playOrPause"}},
        {HotKeyAction::volumeDown, {"volume 0.9"}},
        {HotKeyAction::volumeUp, {"volume 1.0"}},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so the comparison covers the calls of one action and also shows
        // that none makes no call.
        local.calls.clear();
        run(row.action);
        EXPECT_EQ(local.calls, row.localCalls) << printedHotKeyAction(row.action).toStdString();
    }
    run(HotKeyAction::next);
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("b"));
    run(HotKeyAction::previous);
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("a"));

    run(HotKeyAction::miniMode);
    EXPECT_TRUE(windowMode.miniMode());
    run(HotKeyAction::miniMode);
    EXPECT_FALSE(windowMode.miniMode()) << "pressed twice: back to the normal window";

    run(HotKeyAction::pushPlayingPage);
    EXPECT_TRUE(sharedUiState.nowPlayingPanelShown());
    run(HotKeyAction::pushSearchPage);
    // The search page takes the place of the home location instead of being stacked on it, so a
    // single entry remains.
    EXPECT_EQ(navigator.stack, QStringList{"/search"});
    navigator.stack = {QStringLiteral("/"), QStringLiteral("/albums")};
    run(HotKeyAction::pushSearchPage);
    EXPECT_EQ(navigator.stack.last(), QStringLiteral("/albums")) << "only from the home location";
    // The first press removes the albums page. The second finds just the home location and must
    // leave it there.
    run(HotKeyAction::popPage);
    run(HotKeyAction::popPage);
    EXPECT_EQ(navigator.stack, QStringList{"/"}) << "nothing to go back to";
}

TEST_F(HotKeyActionsTest, NothingHappensInTvModeAndStarringNeedsASong)
{
    init();
    play(storeSongs({"a"}));
    local.calls.clear();
    tvMode.setActive(true);
    run(HotKeyAction::playOrPause);
    run(HotKeyAction::pushPlayingPage);
    // TV mode has to be off again for the starring part below, or the action would do nothing for
    // the wrong reason.
    tvMode.setActive(false);
    EXPECT_TRUE(local.calls.isEmpty());
    EXPECT_FALSE(sharedUiState.nowPlayingPanelShown());

    controller.clearPlayQueue();
    // The toast centre is one shared instance, so toasts from earlier steps or tests are removed
    // before counting.
    ToastCenter::instance().clear();
    run(HotKeyAction::likeOrDislike);
    EXPECT_EQ(ToastCenter::instance().count(), 0) << "no song: no star request, no toast";
}

TEST_F(HotKeyActionsTest, SongPagesCloseTheNowPlayingPanel)
{
    sharedUiState.setNowPlayingPanelShown(true);
    awaitTask(openSongInfo(sharedUiState, navigator, QStringLiteral("s-1")));
    EXPECT_FALSE(sharedUiState.nowPlayingPanelShown());
    EXPECT_EQ(navigator.stack.last(), QStringLiteral("/song_info"));
    EXPECT_EQ(navigator.arguments.last().value(QStringLiteral("id")), QStringLiteral("s-1"));

    // This call is not awaited, so the page must already be pushed when it returns. A Song with no
    // field set gives the year 1970, in the filter value as well as at the end of the title.
    openYearSongs(sharedUiState, navigator, Song());
    EXPECT_EQ(navigator.stack.last(), QStringLiteral("/songs"));
    EXPECT_EQ(navigator.arguments.last().value(QStringLiteral("year")).toLongLong(), 1970);
    EXPECT_TRUE(navigator.arguments.last().value(QStringLiteral("title")).toString().endsWith(QStringLiteral("1970")));
}
