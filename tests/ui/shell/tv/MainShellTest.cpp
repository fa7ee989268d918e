#include "core/shell/TvMode.h"
#include "ui/shell/tv/TabKeys.h"

#include "QmlScreen.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;

TEST(TabKeys, PagesMoveBetweenTabsAndBackToTheRow)
{
    struct Case {
        int selected;
        int key;
        bool rowFocused;
        int selectIndex;
        bool focusRow;
    };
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
    EXPECT_TRUE(tabRowKey(0, 5, Qt::Key_Left, false).keyOut);
    EXPECT_TRUE(tabRowKey(4, 5, Qt::Key_Right, false).keyOut);
    EXPECT_EQ(tabRowKey(1, 5, Qt::Key_Right, false).selectIndex, 2);
    EXPECT_TRUE(tabRowKey(1, 5, Qt::Key_Down, false).keyOut);
    EXPECT_TRUE(tabRowKey(1, 5, Qt::Key_Back, false).back);
    EXPECT_FALSE(tabRowKey(1, 5, Qt::Key_Right, true).selectIndex);
    EXPECT_FALSE(tabRowKey(1, 5, Qt::Key_A, false).handled);
}

TEST(MainShell, OpensOnDiscoverAndGoBackAsksToLeave)
{
    setTvModeActive(true);
    test::QmlScreen screen(QSize(1280, 720));
    ASSERT_TRUE(screen.load(QStringLiteral("ui/shell/tv/MainShell.qml"))) << screen.errors().toStdString();
    QQuickItem* tabs = screen.item(QStringLiteral("tvTabBar"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1);
    EXPECT_EQ(screen.texts(QStringLiteral("tvTab")).value(1), "Discover");
    QSignalSpy exits(screen.root(), SIGNAL(exitRequested()));

    tabs->forceActiveFocus();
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
    screen.pressKey(Qt::Key_Back);
    EXPECT_FALSE(screen.pageShell().panels()->visible());
    setTvModeActive(false);
}
