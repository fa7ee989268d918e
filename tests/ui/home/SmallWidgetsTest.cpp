/*
 * Tests four small QML widgets, each loaded on its own from a piece of QML text. inFrame puts the
 * imports and a root Item around that text, and the tests then find the widget's parts by object
 * name and read their properties. There is no shared fixture: each case builds a new screen, so
 * focus, pointer and panel state do not carry over from one to the next.
 */
#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The text is placed directly in the body of the root Item, so a caller can also set properties of
// that Item in front of its widget, as the tab bar test does with its width.
QByteArray inFrame(const QByteArray& widget)
{
    return "import QtQuick\nimport QtQuick.Controls\nimport Vantelo\nItem {\n" + widget + "\n}";
}

TEST(LoadMoreIndicatorTest, EachStatusGivesItsFooter)
{
    struct Case {
        const char* status;
        bool failed;
        bool loading;
    };
    // The two busy states count as loading and the two error states as failed. The other three are
    // neither, and no state is both.
    const Case cases[] = {{"None", false, false},          {"LoadingMoreBusying", false, true},
                          {"FullScreenBusying", false, true}, {"Error", true, false},
                          {"FullScreenError", true, false},   {"NoMoreLoad", false, false},
                          {"Empty", false, false}};
    for (const Case& c : cases) {
        test::QmlScreen screen;
        ASSERT_TRUE(screen.loadData(inFrame(QByteArray("LoadMoreIndicator { status: LoadMoreIndicator.") + c.status
                                            + " }")))
            << screen.errors().toStdString();
        QQuickItem* footer = screen.item(QStringLiteral("loadMoreIndicator"));
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->property("failed").toBool(), c.failed) << c.status;
        EXPECT_EQ(footer->property("loading").toBool(), c.loading) << c.status;
        // The snippet does not set this property, so the check is on its default, which must be
        // true whatever the status.
        EXPECT_TRUE(footer->property("withBottomInset").toBool()) << c.status;
    }
}

TEST(FocusChipTest, FocusTurnsItWhiteWithBlackTextAndBack)
{
    test::QmlScreen screen;
    // The red text colour can be told from the black that focus brings, so the return to it is
    // visible. The second button is there to take the focus away again.
    ASSERT_TRUE(screen.loadData(inFrame("Column { FocusChip { text: \"Artist\"; textColor: \"#ff0000\" }\n"
                                        "Button { objectName: \"other\"; text: \"x\" } }")))
        << screen.errors().toStdString();
    QQuickItem* chip = screen.item(QStringLiteral("focusChip"));
    QQuickItem* text = screen.item(QStringLiteral("focusChipText"));
    // The chip is known here only as a QQuickItem, so its signal is named as text and looked up at
    // run time.
    QSignalSpy taps(chip, SIGNAL(tapped()));
    EXPECT_EQ(text->property("color").value<QColor>(), QColor("#ff0000"));
    chip->forceActiveFocus();
    test::drainEvents();
    EXPECT_EQ(text->property("color").value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(screen.item(QStringLiteral("focusChipHighlight"))->property("color").value<QColor>(), QColor(Qt::white));
    screen.pressKey(Qt::Key_Return);
    EXPECT_EQ(taps.size(), 1);
    screen.item(QStringLiteral("other"))->forceActiveFocus();
    test::drainEvents();
    EXPECT_EQ(text->property("color").value<QColor>(), QColor("#ff0000"));
}

TEST(HoverLinkTextTest, ALongNameEndsInAnEllipsisAndUnderlinesUnderThePointer)
{
    test::QmlScreen screen;
    // The link is 60 wide, too narrow for its text, and lies at 200, 200 so that there is room in
    // the window to keep the pointer off it.
    ASSERT_TRUE(screen.loadData(
        inFrame("HoverLinkText { x: 200; y: 200; width: 60; text: \"A very long artist name indeed\" }")))
        << screen.errors().toStdString();
    QQuickItem* link = screen.item(QStringLiteral("hoverLinkText"));
    // Moves the pointer away first, so that the check for no underline does not depend on where it
    // was before.
    QTest::mouseMove(&screen.window(), QPoint(10, 10));
    test::drainEvents();
    EXPECT_TRUE(link->property("truncated").toBool());
    EXPECT_EQ(link->property("lineCount").toInt(), 1);
    EXPECT_FALSE(link->property("font").value<QFont>().underline());
    // The event is sent to the window, so the point inside the link is mapped to the scene first:
    // 20, 5 in the link becomes 220, 205.
    QTest::mouseMove(&screen.window(), link->mapToScene(QPointF(20, 5)).toPoint());
    test::drainEvents();
    EXPECT_TRUE(link->property("font").value<QFont>().underline());
    // Checked a second time because the change of font must not cost the text its ellipsis.
    EXPECT_TRUE(link->property("truncated").toBool());
}

TEST(NowPlayingTabBarTest, TwoTabsFollowTheOrientationThreeStayAll)
{
    struct Case {
        int tabs;
        bool landscape;
        QStringList labels;
    };
    // With two tabs the second one depends on the orientation, Song in portrait and Lyrics in
    // landscape. With three there is room for both, and the orientation changes only the position.
    const Case cases[] = {{2, false, {"Suggestion", "Song"}},
                          {2, true, {"Suggestion", "Lyrics"}},
                          {3, false, {"Suggestion", "Song", "Lyrics"}},
                          {3, true, {"Suggestion", "Song", "Lyrics"}}};
    for (const Case& c : cases) {
        test::QmlScreen screen(QSize(800, 600));
        ASSERT_TRUE(screen.loadData(inFrame("width: 800\nNowPlayingTabBar { width: 800; tabCount: "
                                            + QByteArray::number(c.tabs) + "; landscape: "
                                            + (c.landscape ? "true" : "false") + " }")))
            << screen.errors().toStdString();
        EXPECT_EQ(screen.texts(QStringLiteral("nowPlayingTab")), c.labels) << c.tabs << c.landscape;
        QQuickItem* tabs = screen.item(QStringLiteral("nowPlayingTabs"));
        // The bar is 800 wide, so its right half begins at 400.
        EXPECT_EQ(tabs->x(), c.landscape ? 400 : 0) << "landscape tabs take the right half";
        // The panel is marked as shown first, so that the false read after the click can only come
        // from the close button.
        screen.sharedUiState().setNowPlayingPanelShown(true);
        ASSERT_TRUE(screen.click(screen.item(QStringLiteral("nowPlayingCloseButton"))));
        EXPECT_FALSE(screen.sharedUiState().nowPlayingPanelShown());
    }
}

} // namespace
