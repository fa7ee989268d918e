#include "ui/widgets/TabFocusState.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Rows of a scope: three at their index (a hidden one between them counts
// for nothing) and one inside an item marked with the order number 7; an
// empty scope; a button outside both.
const QByteArray kRowsFrame = R"(
    import QtQuick
    import QtQuick.Controls
    import Vantelo
    FocusScope {
        width: 400; height: 400
        Button { objectName: "outside"; text: "outside" }
        FocusScope {
            objectName: "rows"
            y: 50; width: 400; height: 300
            Column {
                Button { objectName: "row0"; text: "0" }
                Button { objectName: "row1"; text: "1" }
                Button { objectName: "hidden"; text: "hidden"; visible: false }
                Button { objectName: "row2"; text: "2" }
                Item {
                    property real traversalOrder: 7
                    width: 100; height: 40
                    Button { objectName: "marked"; text: "7" }
                }
            }
        }
        FocusScope { objectName: "empty"; y: 350 }
    })";

TEST(RestoreTabFocus, TheRememberedRowElseTheFirstUnlessARowHoldsTheFocus)
{
    test::QmlScreen screen(QSize(400, 400));
    ASSERT_TRUE(screen.loadData(kRowsFrame)) << screen.errors().toStdString();
    QQuickItem* rows = screen.item(QStringLiteral("rows"));
    ASSERT_NE(rows, nullptr);
    const struct {
        int remembered;
        const char* focusedBefore;
        const char* focusedAfter;
    } cases[] = {
        {-1, "outside", "row0"},  // nothing remembered, no row holds it: the first row
        {-1, "row2", "row2"},     // nothing remembered: a row that holds it keeps it
        {1, "outside", "row1"},   // the row at the remembered index
        {2, "row0", "row2"},      // the remembered row, the hidden one not counted
        {7, "outside", "marked"}, // the row marked with the remembered order
        {5, "row1", "row0"},      // no row stands there any more: the first row
    };
    for (const auto& c : cases) {
        screen.item(QString::fromLatin1(c.focusedBefore))->forceActiveFocus();
        TabFocusState state;
        state.setRememberedPosition(c.remembered);
        restoreTabFocus(state, rows);
        EXPECT_EQ(screen.window().activeFocusItem(), screen.item(QString::fromLatin1(c.focusedAfter)))
            << c.remembered << " " << c.focusedBefore;
    }

    // A scope without rows leaves the focus where it is.
    QQuickItem* outside = screen.item(QStringLiteral("outside"));
    outside->forceActiveFocus();
    TabFocusState state;
    restoreTabFocus(state, screen.item(QStringLiteral("empty")));
    EXPECT_EQ(screen.window().activeFocusItem(), outside);
}

} // namespace
