#include "ui/widgets/ScrollIntoView.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

TEST(ViewEndOffset, TheSpanEndsWhereTheViewEndsWithinTheContent)
{
    const struct {
        double start, length, view, content, current, expected;
    } cases[] = {
        {600, 100, 300, 1000, 0, 400},    // below the view: its end at the view's end
        {900, 100, 300, 1000, 0, 700},    // the last item: the content's end
        {950, 100, 300, 1000, 0, 700},    // past the content: no further than its end
        {0, 100, 300, 1000, 500, 0},      // above the view: the content's start at most
        {100, 100, 300, 1000, 500, 0},    // alignment at the end even when it was shown
        {100, 50, 300, 250, 20, 20},      // content that fits the view stays put
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(viewEndOffset(c.start, c.length, c.view, c.content, c.current), c.expected)
            << c.start << " " << c.length << " " << c.view << " " << c.content;
}

TEST(ViewStartOffset, TheSpanStartsWhereTheViewStartsWithinTheContent)
{
    const struct {
        double start, view, content, current, expected;
    } cases[] = {
        {600, 300, 1000, 0, 600},    // below the view: its start at the view's start
        {900, 300, 1000, 0, 700},    // near the end: no further than the content's end
        {0, 300, 1000, 500, 0},      // the content's start
        {100, 300, 250, 20, 20},     // content that fits the view stays put
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(viewStartOffset(c.start, c.view, c.content, c.current), c.expected)
            << c.start << " " << c.view << " " << c.content;
}

TEST(ShowingOffset, TheViewMovesTheLeastToShowTheSpanClearOfItsEndMargin)
{
    const struct {
        double start, length, view, margin, content, current, expected;
    } cases[] = {
        {100, 50, 300, 80, 1000, 0, 0},      // shown clear of the margin: no move
        {200, 50, 300, 80, 1000, 0, 30},     // under the margin: its end at the margin
        {600, 50, 300, 80, 1000, 100, 430},  // below the view
        {100, 50, 300, 80, 1000, 400, 100},  // above the view: its start at the top
        {950, 50, 300, 80, 1000, 0, 700},    // the last row: no further than the content's end
        {500, 400, 300, 80, 1000, 0, 500},   // longer than the room: its start shows
        {100, 50, 300, 0, 250, 20, 0},       // content that fits the view: at its start
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(showingOffset(c.start, c.length, c.view, c.margin, c.content, c.current), c.expected)
            << c.start << " " << c.length << " " << c.view << " " << c.margin << " " << c.current;
}

// A sideways strip inside a list's header, over rows: the strip's fourth
// tile and the strip itself come to the end of their views.
const QByteArray kNestedViews = R"(
    import QtQuick
    import Vantelo
    ListView {
        width: 300; height: 200
        model: 30
        delegate: Rectangle { width: 300; height: 50 }
        header: Column {
            Rectangle { width: 300; height: 120 }
            ListView {
                objectName: "strip"
                width: 300; height: 100
                orientation: ListView.Horizontal
                model: 10
                currentIndex: 5
                highlightFollowsCurrentItem: false
                delegate: Rectangle { width: 100; height: 100 }
            }
        }
        Component.onCompleted: positionViewAtEnd()
    })";

TEST(ScrollIntoView, BringsAStripTileAndItsStripToTheEndOfTheirViews)
{
    test::QmlScreen screen;
    ASSERT_TRUE(screen.loadData(kNestedViews)) << screen.errors().toStdString();
    screen.resize(QSize(300, 200));
    test::drainEvents();
    QQuickItem* strip = screen.item(QStringLiteral("strip"));
    ASSERT_NE(strip, nullptr);
    strip->setProperty("contentX", 0);

    EXPECT_TRUE(ScrollIntoView::toViewEnd(strip));
    // The sixth tile (500 to 600) ends at the strip's end.
    EXPECT_DOUBLE_EQ(strip->property("contentX").toDouble(), 300);
    // The strip (120 to 220 in the header) ends at the list's end.
    QQuickItem* list = screen.root();
    const QPointF place = strip->mapToItem(list, QPointF(0, strip->height()));
    EXPECT_DOUBLE_EQ(place.y(), list->height());

    EXPECT_FALSE(ScrollIntoView::toViewEnd(nullptr));
}

} // namespace
