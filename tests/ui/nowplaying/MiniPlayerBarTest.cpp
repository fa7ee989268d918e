/*
 * Tests the small player bar as a user meets it: real QML, mouse moves and clicks, with a scripted
 * player and a fake window manager recording what reaches them. Commands go from a clicked button
 * through the bar's model and the controller to the scripted player, while playing state comes
 * back on the player event stream. The playback buttons exist for the mouse only while the title
 * area is hovered, so tests call hoverTitle() before clicking them. A last test without the
 * fixture switches the shell between its mini and normal content.
 */
#include "core/shell/WindowModeBloc.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/ControlBarModel.h"
#include "ui/nowplaying/NowPlayingInfoModel.h"
#include "ui/root/PageShell.h"

#include "EventLoop.h"
#include "FakeWindowManager.h"
#include "QmlScreen.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

namespace vantelo {
namespace {

// The root takes the models as required properties and the bar reads them through its parent, so
// the QML needs no context properties.
const QByteArray kMiniBar = R"(
    import QtQuick
    import Vantelo
    Item {
        required property ControlBarModel barModel
        required property NowPlayingInfoModel infoModel
        required property var windowModel
        MiniPlayerBar {
            width: 300
            height: 50
            bar: parent.barModel
            info: parent.infoModel
            windowMode: parent.windowModel
        }
    })";

// The mini window's bar over the real controller with scripted back ends, the
// shell's playing and song holders following the same player stream.
class MiniPlayerBarTest : public test::ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        bar.setServices(&services);
        bar.setUiState(&sharedUiState);
        info.setServices(&services);
        screen.pageShell().playing()->attach(playerEvents, false);
        screen.pageShell().nowPlaying()->attach(playerEvents, nullptr, appBus);
        // Loaded last, when the models have their services and the shell's holders are attached.
        // Required properties have to be given at creation, or the root object is not created.
        ASSERT_TRUE(screen.loadData(kMiniBar, {{"barModel", QVariant::fromValue(&bar)},
                                               {"infoModel", QVariant::fromValue(&info)},
                                               {"windowModel", QVariant::fromValue<QObject*>(&windowMode)}}))
            << screen.errors().toStdString();
    }
    void TearDown() override { ScriptedPlaybackFixture::TearDown(); }

    // False for an item that does not exist as well as for a hidden one, so a check for absence
    // holds whether the QML unloads the item or merely hides it.
    bool shown(const char* name) const
    {
        QQuickItem* found = screen.item(QString::fromLatin1(name));
        return found && found->isVisible();
    }
    void hoverTitle()
    {
        QQuickItem* area = screen.item(QStringLiteral("miniTitleArea"));
        ASSERT_NE(area, nullptr);
        // The mouse event wants window coordinates, so the middle of the area is mapped to the
        // scene first. The controls appear some time after the move, hence the wait.
        QTest::mouseMove(&screen.window(), area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint());
        ASSERT_TRUE(test::waitUntil([&] { return shown("compactPlaybackControls"); }));
    }

    ServerRegistry servers;
    SleepTimer sleepTimer{controller, appBus};
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
    ControlBarModel bar;
    NowPlayingInfoModel info;
    test::FakeWindowManager window;
    WindowModeBloc windowMode{window, QSizeF(1000, 600), [](double, double) {}, QStringLiteral("Vantelo")};
    // Declared last and so destroyed first: the QML items bound to the models above are gone
    // before the models are.
    test::QmlScreen screen{appBus, QSize(300, 50)};
};

} // namespace

TEST_F(MiniPlayerBarTest, WithoutASongTheFavouriteIsDisabledAndTheControlsCommandNothing)
{
    EXPECT_FALSE(screen.item(QStringLiteral("miniFavorite"))->isEnabled());
    EXPECT_TRUE(shown("nowPlayingInfo"));
    hoverTitle();
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("compactPlayPause"))));
    // Draining gives a command sent by the click the chance to arrive; without it the empty list
    // would prove little.
    test::drainEvents();
    EXPECT_TRUE(local.calls.isEmpty());
    EXPECT_EQ(screen.item(QStringLiteral("compactPlayPause"))->property("iconName").toString(),
              QStringLiteral("play_arrow"));
}

TEST_F(MiniPlayerBarTest, HoveringSwapsTheSongForTheControlsWhichReachThePlayer)
{
    init();
    // Two songs, so that the next button has a song to go to.
    play(storeSongs({"a", "b"}));
    local.calls.clear();
    hoverTitle();
    EXPECT_FALSE(shown("nowPlayingInfo"));
    const struct {
        const char* button;
        // Next reaches the player as "play", for the song it moves on to. The list is searched for
        // whole entries, so "playOrPause" does not pass for "play".
        const char* call;
    } cases[] = {{"compactPlayPause", "playOrPause"}, {"compactNext", "play"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared for each button, so a call left by the one before cannot satisfy the wait.
        local.calls.clear();
        ASSERT_TRUE(screen.click(screen.item(QString::fromLatin1(c.button))));
        ASSERT_TRUE(test::waitUntil([&] { return local.calls.contains(QString::fromLatin1(c.call)); }))
            << local.calls.join(u',').toStdString();
    }
    // A corner point outside the title area, which ends the hover.
    QTest::mouseMove(&screen.window(), QPoint(2, 2));
    ASSERT_TRUE(test::waitUntil([&] { return shown("nowPlayingInfo"); }));
    EXPECT_FALSE(shown("compactPlaybackControls"));
}

TEST_F(MiniPlayerBarTest, ThePlayIconFollowsPlaybackChangedElsewhere)
{
    hoverTitle();
    // Playing comes first because the icon already starts as "play_arrow"; the second round then
    // shows that it changes back. Only the event is published, no button is pressed.
    for (const bool playing : {true, false}) {
        playerEvents.publish(PlayerEvent::ofPlaying(playing));
        test::drainEvents();
        EXPECT_EQ(screen.item(QStringLiteral("compactPlayPause"))->property("iconName").toString(),
                  playing ? QStringLiteral("pause") : QStringLiteral("play_arrow"));
    }
}

TEST_F(MiniPlayerBarTest, TheCoverRestoresTheWindowAndCloseHidesIt)
{
    windowMode.enterMiniWindow();
    test::drainEvents();
    ASSERT_TRUE(windowMode.miniMode());
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("miniCover"))));
    ASSERT_TRUE(test::waitUntil([&] { return !windowMode.miniMode(); }));
    // Entering and leaving the mini window may have made calls of their own; after this, "hide"
    // can come only from the close button.
    window.calls.clear();
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("miniClose"))));
    ASSERT_TRUE(test::waitUntil([&] { return !window.calls.isEmpty(); }));
    EXPECT_TRUE(window.calls.contains(QStringLiteral("hide"))) << window.calls.join(u',').toStdString();
}

// In the mini window the shell shows the mini bar and nothing of the normal
// window; back to normal, the bar goes and the window's content returns.
TEST(MiniWindowShell, TheShellShowsOnlyTheMiniBarInTheMiniWindow)
{
    test::QmlScreen screen(QSize(300, 50));
    ASSERT_TRUE(screen.loadData(R"(
        import Vantelo
        ShellContent { router: AppServices.router; miniMode: true })"))
        << screen.errors().toStdString();
    const auto shown = [&](const char* name) {
        QQuickItem* found = screen.item(QString::fromLatin1(name));
        return found && found->isVisible();
    };
    ASSERT_TRUE(test::waitUntil([&] { return shown("miniPlayerBar"); }));
    EXPECT_FALSE(shown("navigationSidebar"));

    // The property changes on the live root, so this covers the switch itself and not a fresh
    // load. The content follows a little later, hence the wait.
    screen.root()->setProperty("miniMode", false);
    ASSERT_TRUE(test::waitUntil([&] { return !shown("miniPlayerBar"); }));
    EXPECT_TRUE(shown("navigationSidebar"));
}

} // namespace vantelo
