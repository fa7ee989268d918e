#include "ui/shell/keys/ListKeys.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// A list of 100 rows of 50 by 50 in a 500 by 200 view: ten rows a page
// across, four down.
QByteArray listOf(const char* orientation)
{
    return QByteArray(R"(
        import QtQuick
        import Vantelo
        ListView {
            objectName: "list"
            width: 500; height: 200
            orientation: )") + orientation + R"(
            model: 100
            ListKeys.enabled: true
            property var activatedRows: []
            property var menuRows: []
            ListKeys.onActivated: index => activatedRows.push(index)
            ListKeys.onMenuRequested: index => menuRows.push(index)
            delegate: Rectangle { width: 50; height: 50 }
        })";
}

struct Case {
    const char* orientation;
    int page;
};

TEST(ListKeys, PagesAndEndsMoveAtOnceInEitherOrientation)
{
    for (const Case c : {Case{"ListView.Vertical", 4}, Case{"ListView.Horizontal", 10}}) {
        test::QmlScreen screen(QSize(500, 200));
        ASSERT_TRUE(screen.loadData(listOf(c.orientation))) << screen.errors().toStdString();
        QQuickItem* list = screen.root();
        EXPECT_TRUE(list->activeFocusOnTab());
        EXPECT_EQ(list->property("highlightMoveDuration").toInt(), 0);
        list->forceActiveFocus();
        screen.grab();
        struct Step {
            Qt::Key key;
            int current;
        };
        for (const Step step : {Step{Qt::Key_PageDown, c.page}, Step{Qt::Key_End, 99}, Step{Qt::Key_PageUp, 99 - c.page},
                                Step{Qt::Key_Home, 0}, Step{Qt::Key_PageUp, 0}}) {
            screen.pressKey(step.key);
            EXPECT_EQ(list->property("currentIndex").toInt(), step.current) << c.orientation << " " << step.key;
        }
        screen.pressKey(Qt::Key_PageDown);
        screen.pressKey(Qt::Key_Return);
        screen.pressKey(Qt::Key_Menu);
        EXPECT_EQ(list->property("activatedRows").toList(), QVariantList{c.page}) << c.orientation;
        EXPECT_EQ(list->property("menuRows").toList(), QVariantList{c.page}) << c.orientation;
    }
}

// A list as tall as its 20 rows of 50 inside a page's scrolling view of 200,
// under 100 of other content: a page is the four rows the view shows, and the
// view scrolls the row reached to the edge it was moving towards.
TEST(ListKeys, AListAsTallAsItsRowsPagesByTheViewAroundIt)
{
    test::QmlScreen screen(QSize(300, 200));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        Flickable {
            width: 300; height: 200
            contentHeight: column.height
            Column {
                id: column
                width: 300
                Rectangle { width: 300; height: 100 }
                ListView {
                    objectName: "list"
                    width: 300; height: contentHeight
                    interactive: false
                    model: 20
                    ListKeys.enabled: true
                    delegate: Rectangle { width: 300; height: 50 }
                }
                Rectangle { width: 300; height: 30 }
            }
        })")) << screen.errors().toStdString();
    QQuickItem* page = screen.root();
    QQuickItem* list = screen.item(QStringLiteral("list"));
    ASSERT_NE(list, nullptr);
    list->forceActiveFocus();
    screen.grab();
    const struct {
        Qt::Key key;
        int current;
        double contentY;
    } steps[] = {
        {Qt::Key_PageDown, 4, 300},  // row 4 (300 to 350) at the view's start
        {Qt::Key_End, 19, 900},      // the last row's end (1100) at the view's end
        {Qt::Key_PageUp, 15, 700},   // row 15 (850 to 900) at the view's end
        {Qt::Key_Home, 0, 100},      // the first row at the view's start
        {Qt::Key_PageUp, 0, 0},      // row 0 ends where it can: the content's start shows
    };
    for (const auto& step : steps) {
        screen.pressKey(step.key);
        EXPECT_EQ(list->property("currentIndex").toInt(), step.current) << step.key;
        EXPECT_DOUBLE_EQ(page->property("contentY").toDouble(), step.contentY) << step.key;
    }
}

// A list whose Enter is not handled lets the key go on to the items around it.
TEST(ListKeys, EnterWithoutAHandlerGoesOn)
{
    test::QmlScreen screen(QSize(500, 200));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        FocusScope {
            property int entered: 0
            Keys.onReturnPressed: entered++
            ListView {
                objectName: "list"
                anchors.fill: parent
                model: 10
                ListKeys.enabled: true
                delegate: Rectangle { width: 50; height: 50 }
            }
        })")) << screen.errors().toStdString();
    screen.item(QStringLiteral("list"))->forceActiveFocus();
    screen.pressKey(Qt::Key_Return);
    EXPECT_EQ(screen.root()->property("entered").toInt(), 1);
}

} // namespace
