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
