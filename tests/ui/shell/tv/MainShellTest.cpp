/*
 * Covers the television main frame, a row of five tabs above their pages. The rules for keys
 * inside a page and on the row are checked as plain functions. The frame itself is then loaded
 * from its QML file, partly on a bare screen and partly over a player with scripted back ends,
 * which the Playing tab needs. Tests give the row the focus, press keys, and read the selected
 * index, the focused item and the visible page. The frame starts on index 1, so the expected
 * indices are counted from there.
 */
#include "app/startup/StateHolderRegistry.h"
#include "core/platform/ScreenWakeLock.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/TvNowPlayingModel.h"
#include "ui/shell/tv/TabKeys.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;

TEST(TabKeys, PagesMoveBetweenTabsAndBackToTheRow)
{
    // In this table -1 stands for no change of tab, matching the value_or(-1) used when comparing.
    struct Case {
        int selected;
        int key;
        bool rowFocused;
        int selectIndex;
        bool focusRow;
    };
    // With five tabs, Left on 0 and Right on 4 do nothing, so selection does not wrap round. In
    // the middle, Left on 2 selects 1 and also moves the focus to the row. Back does so without
    // changing the tab, and gives no action when the row already has the focus.
    const Case cases[] = {
        {0, Qt::Key_Left, false, -1, false}, {4, Qt::Key_Right, false, -1, false}, {2, Qt::Key_Left, false, 1, true},
        {2, Qt::Key_Right, false, 3, true},  {2, Qt::Key_Up, false, -1, true},     {2, Qt::Key_Back, false, -1, true},
        {2, Qt::Key_Back, true, -1, false},  {2, Qt::Key_A, false, -1, false},
    };
    for (const Case& c : cases) {
        const TabKeyAction action = handleTabKeys(c.selected, 5, c.key, c.rowFocused);
        EXPECT_EQ(action.selectIndex.value_or(-1), c.selectIndex) << c.selected << " " << c.key;
        EXPECT_EQ(action.focusTabRow, c.focusRow) << c.selected << " " << c.key;
    }
}

TEST(TabKeys, TheRowReportsKeysLeavingItAndIgnoresRepeats)
{
    // On the row, a key with no tab to go to is reported as leaving: Left on the first, Right on
    // the last, and Down anywhere in between.
    EXPECT_TRUE(tabRowKey(0, 5, Qt::Key_Left, false).keyOut);
    EXPECT_TRUE(tabRowKey(4, 5, Qt::Key_Right, false).keyOut);
    EXPECT_EQ(tabRowKey(1, 5, Qt::Key_Right, false).selectIndex, 2);
    EXPECT_TRUE(tabRowKey(1, 5, Qt::Key_Down, false).keyOut);
    EXPECT_TRUE(tabRowKey(1, 5, Qt::Key_Back, false).back);
    // A held Right selects nothing, while the same key pressed once moves from 1 to 2.
    EXPECT_FALSE(tabRowKey(1, 5, Qt::Key_Right, true).selectIndex);
    // Keys the row has no use for stay unhandled, so the caller can pass them on.
    EXPECT_FALSE(tabRowKey(1, 5, Qt::Key_A, false).handled);
}

TEST(MainShell, OpensOnDiscoverAndGoBackAsksToLeave)
{
    test::QmlScreen screen(QSize(1280, 720));
    screen.tvMode().setActive(true);
    ASSERT_TRUE(screen.load(QStringLiteral("ui/shell/tv/MainShell.qml"))) << screen.errors().toStdString();
    QQuickItem* tabs = screen.item(QStringLiteral("tvTabBar"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1);
    EXPECT_EQ(screen.texts(QStringLiteral("tvTab")).value(1), "Discover");
    // The spy is set up before any key is pressed, so it also shows that the first Back did not
    // ask to leave.
    QSignalSpy exits(screen.root(), SIGNAL(exitRequested()));

    tabs->forceActiveFocus();
    // Right moves from Discover to the next tab while the focus stays on the row; Down then enters
    // that tab's page.
    screen.pressKey(Qt::Key_Right);
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 2);
    screen.pressKey(Qt::Key_Down);
    EXPECT_FALSE(tabs->hasActiveFocus());
    // Go Back inside a page first returns to the tab row...
    screen.pressKey(Qt::Key_Back);
    EXPECT_TRUE(tabs->hasActiveFocus());
    EXPECT_EQ(exits.count(), 0);
    // ...then, with no panel open, asks to leave: the exit confirmation opens.
    screen.pressKey(Qt::Key_Back);
    EXPECT_EQ(exits.count(), 1);
    EXPECT_TRUE(screen.pageShell().panels()->visible());
    // With the confirmation open, Go Back closes it.
    tabs->forceActiveFocus();
    // The focus was put back on the row, where the previous Back asked to leave. This time the
    // open confirmation takes the key.
    screen.pressKey(Qt::Key_Back);
    EXPECT_FALSE(screen.pageShell().panels()->visible());
}

namespace {

using namespace std::chrono_literals;

// The main frame over the real player controller with scripted back ends,
// on the fake clock, so that its Playing tab is the working now-playing page.
class MainShellPlayingTab : public test::ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        init();
        // Songs are stored and started before the frame is loaded, so the now-playing page finds a
        // current song when it is created.
        play(storeSongs({"a", "b"}));
        test::drainEvents();
        holders.provideShared<NowPlayingServices>([this] { return &services; });
        holders.provideShared<ScreenWakeLock>([this] { return &lock; });
        screen = std::make_unique<test::QmlScreen>(appBus, QSize(1280, 720));
        screen->tvMode().setActive(true);
        // Given before loading, because the page takes its services and the wake lock from these
        // holders.
        screen->services().setStateHolders(&holders);
        ASSERT_TRUE(screen->load(QStringLiteral("ui/shell/tv/MainShell.qml"))) << screen->errors().toStdString();
        tabs = screen->item(QStringLiteral("tvTabBar"));
        page = screen->item(QStringLiteral("tvNowPlayingPage"));
        ASSERT_TRUE(tabs && page);
        // The model is a child of the page, so this pointer, like tabs and page, is valid only as
        // long as the scene.
        model = page->findChild<TvNowPlayingModel*>();
        ASSERT_NE(model, nullptr);
        test::drainEvents();
    }
    void TearDown() override
    {
        // The scene must go first: it still uses the player and the database, which the base class
        // takes down next. Leaving it to the member destructors would be too late, since those run
        // after TearDown.
        screen.reset();
        ScriptedPlaybackFixture::TearDown();
    }

    ServerRegistry servers;
    // The order of these members matters: services is built from sleepTimer and servers, so both
    // have to be declared above it.
    SleepTimer sleepTimer{controller, appBus};
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
    ScreenWakeLock lock{QDBusConnection(QString())};
    StateHolderRegistry holders;
    std::unique_ptr<test::QmlScreen> screen;
    QQuickItem* tabs = nullptr;
    QQuickItem* page = nullptr;
    TvNowPlayingModel* model = nullptr;
};

} // namespace

TEST_F(MainShellPlayingTab, TheFirstTabIsTheEmbeddedNowPlayingPageAwakeOnlyWhileSelected)
{
    EXPECT_TRUE(page->property("embedded").toBool());
    EXPECT_EQ(page->property("topInset").toDouble(), tabs->height()) << "the page keeps the tab row's room itself";
    EXPECT_FALSE(model->active()) << "Discover is selected at start";
    EXPECT_FALSE(lock.enabled());

    tabs->forceActiveFocus();
    // Playing is the tab to the left of Discover, so one press selects index 0 and makes the model
    // active.
    screen->pressKey(Qt::Key_Left);
    ASSERT_EQ(tabs->property("currentIndex").toInt(), 0);
    EXPECT_TRUE(model->active());
    EXPECT_TRUE(lock.enabled()) << "the shown page keeps the screen awake";
    screen->pressKey(Qt::Key_Down);
    QQuickItem* focused = screen->window().activeFocusItem();
    ASSERT_NE(focused, nullptr);
    // The focus lands on some item within the page, so the test asks for ancestry and not for the
    // page itself.
    EXPECT_TRUE(page->isAncestorOf(focused)) << "Down on the row enters the page";

    // Back inside the page returns to the tab row, which no longer slides away.
    screen->pressKey(Qt::Key_Back);
    EXPECT_TRUE(tabs->hasActiveFocus());
    // These 20 seconds exceed the 15 that make the page idle in the next test. The difference is
    // where the focus is: here on the row, there inside the page.
    clock->advance(20s);
    EXPECT_FALSE(model->idle()) << "the row holds the keys: the page stays awake under it";

    screen->pressKey(Qt::Key_Right);
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1);
    EXPECT_FALSE(model->active());
    EXPECT_FALSE(lock.enabled()) << "another tab releases the wake lock";
}

TEST_F(MainShellPlayingTab, AnIdlePageSlidesTheTabRowAway)
{
    tabs->forceActiveFocus();
    screen->pressKey(Qt::Key_Left);
    // Entering the page is essential here, since the page does not go idle while the row holds the
    // focus.
    screen->pressKey(Qt::Key_Down);
    ASSERT_FALSE(tabs->hasActiveFocus());
    clock->advance(15s);
    ASSERT_TRUE(model->idle());
    EXPECT_TRUE(screen->root()->property("playingIdle").toBool());
    // The row is fully out of view once its y is at or above minus its own height. It slides there
    // over several frames, so the position is awaited and not read at once.
    EXPECT_TRUE(test::waitUntil([&] { return tabs->y() <= -tabs->height(); })) << "the row slides out of view";

    screen->pressKey(Qt::Key_Down);
    EXPECT_FALSE(model->idle());
    EXPECT_TRUE(test::waitUntil([&] { return tabs->y() == 0; })) << "any key brings the row back";
}

namespace {

// Whether `item` shows in the window: it and all its parents are visible.
bool shown(const QQuickItem* item)
{
    // Opacity is checked at each level because an item below a fully transparent parent still
    // reports itself visible. The item must not be null: the loop would not run and the answer
    // would be true.
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() == 0)
            return false;
    return true;
}

// Several items can share one object name. Songs and Folders are both "tvSongListPage", and a page
// left behind may still exist, so the first one that really shows is returned, or null if none
// does.
QQuickItem* shownItem(const test::QmlScreen& screen, const QString& objectName)
{
    for (QQuickItem* item : screen.items(objectName))
        if (shown(item))
            return item;
    return nullptr;
}

} // namespace

// Each tab shows its page: Discover the personal page, Libraries the side
// entries beside the list of all songs, Search and Settings the pages of
// their routes.
TEST(MainShell, EveryTabShowsItsPage)
{
    test::QmlScreen screen(QSize(1280, 720));
    screen.tvMode().setActive(true);
    ASSERT_TRUE(screen.load(QStringLiteral("ui/shell/tv/MainShell.qml"))) << screen.errors().toStdString();
    QQuickItem* tabs = screen.item(QStringLiteral("tvTabBar"));
    ASSERT_NE(tabs, nullptr);
    test::drainEvents();
    QQuickItem* personal = shownItem(screen, QStringLiteral("personalPage"));
    ASSERT_NE(personal, nullptr) << "Discover is the personal page";
    // Scene coordinates are needed, since the page's own y is relative to its parent.
    EXPECT_GE(personal->mapToScene({0, 0}).y(), tabs->height()) << "below the tab row";
    EXPECT_NE(shownItem(screen, QStringLiteral("personalTile")), nullptr);

    tabs->forceActiveFocus();
    screen.pressKey(Qt::Key_Right);
    test::drainEvents();
    ASSERT_NE(shownItem(screen, QStringLiteral("tvLibraryTabs")), nullptr);
    // Checks only that the personal page no longer shows, not whether it still exists.
    EXPECT_EQ(shownItem(screen, QStringLiteral("personalPage")), nullptr);
    EXPECT_EQ(screen.texts(QStringLiteral("tvLibraryEntry")),
              (QStringList{"Library List", "Songs", "Albums", "Artists", "Folders", "Genres"}));
    QQuickItem* songs = shownItem(screen, QStringLiteral("tvSongListPage"));
    ASSERT_NE(songs, nullptr) << "the list of all songs at first";
    EXPECT_TRUE(songs->property("embedded").toBool());
    EXPECT_EQ(songs->property("route").toMap().value("queryParameters").toMap().value("type"), "all_music");
    // Into the side list, down to Folders, into its page and back out.
    screen.pressKey(Qt::Key_Down);
    // Down from the row leads into the side list and not into the song page beside it.
    QQuickItem* side = screen.item(QStringLiteral("tvLibrarySide"));
    ASSERT_TRUE(side && side->hasActiveFocus());
    // Songs is entry 1, so three steps down reach entry 4, Folders.
    for (int step = 0; step < 3; ++step)
        screen.pressKey(Qt::Key_Down);
    test::drainEvents();
    QQuickItem* folders = shownItem(screen, QStringLiteral("tvSongListPage"));
    ASSERT_NE(folders, nullptr);
    // The object name is the same as for Songs, so the route's type is what tells the two lists
    // apart.
    EXPECT_EQ(folders->property("route").toMap().value("queryParameters").toMap().value("type"), "folder");
    screen.pressKey(Qt::Key_Right);
    EXPECT_FALSE(side->hasActiveFocus()) << "Right enters the page";
    screen.pressKey(Qt::Key_Left);
    EXPECT_TRUE(side->hasActiveFocus()) << "Left comes back to the list";
    // From entry 4, four presses reach entry 0 and the fifth leaves the list for the tab row.
    for (int step = 0; step < 5; ++step)
        screen.pressKey(Qt::Key_Up);
    ASSERT_TRUE(tabs->hasActiveFocus()) << "Up past the first entry leaves for the tab row";
    // Moving through the side list has not changed the main tab, so the next two presses of Right
    // reach 3 and 4.
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 2);

    screen.pressKey(Qt::Key_Right);
    test::drainEvents();
    EXPECT_NE(shownItem(screen, QStringLiteral("searchTabPage")), nullptr) << "Search has a page of its own";
    screen.pressKey(Qt::Key_Right);
    test::drainEvents();
    EXPECT_NE(shownItem(screen, QStringLiteral("settingsRootPage")), nullptr) << "Settings";
}
