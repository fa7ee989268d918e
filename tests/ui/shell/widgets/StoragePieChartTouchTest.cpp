/*
 * Covers the pie chart's touch handling at two levels: pieSectionAt(), which turns a point into a
 * section index, and the StoragePieChart widget, which reports that index as touchedIndex under
 * mouse and arrow keys. The widget tests share loadChart(), whose sections of 30, 0 and 70 include
 * an empty one, so indexes 0 and 2 can be touched while 1 has to be skipped. In both levels -1
 * means that no section is hit.
 */
#include "ui/shell/widgets/PieChartGeometry.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;

// Angles run clockwise from the top around the centre (100, 100). With {30, 70} section 0 covers 0
// to 108 degrees: (150, 50) lies at 45 degrees and gives 0, (95, 10) lies at about 357 degrees and
// gives 1. With {25, 25, 50} the point (190, 110) is at about 96 degrees, just inside the second
// quarter.
TEST(PieChartGeometry, FindsTheSectionUnderAPointClockwiseFromTheTop)
{
    // x and y are relative to the box, inner is the radius of the hole, and section is the
    // expected index.
    struct Case {
        const char* name;
        QList<double> values;
        double x, y;
        double inner;
        int section;
    };
    // A 200 x 200 box, ring out to 100.
    const Case cases[] = {
        {"top right, inside the first 30 %", {30, 70}, 150, 50, 0, 0},
        {"bottom", {30, 70}, 100, 180, 0, 1},
        {"just left of the top: the end of the last sweep", {30, 70}, 95, 10, 0, 1},
        {"an empty section takes no angle", {0, 50, 50}, 150, 50, 0, 1},
        {"right, second quarter", {25, 25, 50}, 190, 110, 0, 1},
        {"in the centre hole", {30, 70}, 100, 100, 40, -1},
        {"outside the ring", {30, 70}, 199, 199, 0, -1},
        {"nothing to draw", {0, 0}, 150, 50, 0, -1},
        {"no sections", {}, 150, 50, 0, -1},
    };
    // The distance from the centre counts as well as the angle: (199, 199) is about 140 away,
    // beyond the outer radius of 100, and the centre itself lies inside a hole of 40. Values that
    // add up to zero must also give -1.
    for (const Case& c : cases)
        EXPECT_EQ(pieSectionAt(c.values, c.x, c.y, 200, 200, c.inner, 100), c.section) << c.name;
}

namespace {

// touch is pasted into the chartData literal right after centerSpaceRadius, so it has to be empty
// or begin with a comma.
bool loadChart(test::QmlScreen& screen, const char* touch)
{
    return screen.loadData(QByteArray(R"(
        import QtQuick
        import Vantelo
        Item {
            StoragePieChart {
                objectName: "chart"
                width: 200; height: 200
                chartData: ({ sections: [{ value: 30, color: "red", title: "Songs" },
                                         { value: 0, color: "green", title: "Covers" },
                                         { value: 70, color: "blue", title: "Other" }],
                              centerSpaceRadius: 40)")
                           + touch + R"( })
            }
        })");
}

} // namespace

TEST(StoragePieChart, TouchingASectionMarksItAndGrowsItAndLeavingClearsIt)
{
    test::QmlScreen screen(QSize(300, 300));
    ASSERT_TRUE(loadChart(screen, "")) << screen.errors().toStdString();
    QQuickItem* chart = screen.item(QStringLiteral("chart"));
    const auto touched = [&] { return chart->property("touchedIndex").toInt(); };
    EXPECT_EQ(touched(), -1);
    // Half of the 200 wide box is 100, less the 6 kept free: 94.
    EXPECT_EQ(chart->property("outerRadius").toDouble(), 94.0) << "room for a touched section to grow by 6";

    // (150, 50) is about 71 from the centre, between the hole of 40 and the radius of 94, and at
    // 45 degrees, inside the first section's 108.
    QTest::mousePress(&screen.window(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
    EXPECT_EQ(touched(), 0);
    // Still with the button held: the touch follows the pointer from section to section. Straight
    // down is 180 degrees, in the third section, as the empty one has no angle.
    QTest::mouseMove(&screen.window(), QPoint(100, 180));
    EXPECT_EQ(touched(), 2);
    QTest::mouseMove(&screen.window(), QPoint(100, 100));
    EXPECT_EQ(touched(), -1) << "the centre hole is no section";
    // The button is released first, so the moves that follow are plain hovering.
    QTest::mouseRelease(&screen.window(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));

    QTest::mouseMove(&screen.window(), QPoint(150, 50));
    EXPECT_EQ(touched(), 0) << "hovering touches too";
    // (290, 290) is inside the 300 x 300 window but outside the 200 x 200 chart.
    QTest::mouseMove(&screen.window(), QPoint(290, 290));
    EXPECT_EQ(touched(), -1) << "leaving the chart";
}

TEST(StoragePieChart, ArrowKeysWalkTheDrawnSectionsAndTouchCanBeSwitchedOff)
{
    test::QmlScreen screen(QSize(300, 300));
    ASSERT_TRUE(loadChart(screen, "")) << screen.errors().toStdString();
    QQuickItem* chart = screen.item(QStringLiteral("chart"));
    chart->forceActiveFocus();
    const auto touched = [&] { return chart->property("touchedIndex").toInt(); };
    // Each step starts from the result of the one before. Right goes from none to 0, then over the
    // empty section 1 to 2, and wraps to 0; Left wraps back to 2. Escape clears the mark, and Left
    // from none begins at the last section.
    const struct {
        Qt::Key key;
        int touched;
    } steps[] = {{Qt::Key_Right, 0}, {Qt::Key_Right, 2}, {Qt::Key_Right, 0}, {Qt::Key_Left, 2},
                 {Qt::Key_Escape, -1}, {Qt::Key_Left, 2}};
    for (const auto& step : steps) {
        screen.pressKey(step.key);
        EXPECT_EQ(touched(), step.touched) << step.key;
    }

    ASSERT_TRUE(loadChart(screen, ", touch: { enabled: false }")) << screen.errors().toStdString();
    // Loading again builds a new chart, so the pointer is fetched anew before it is used.
    chart = screen.item(QStringLiteral("chart"));
    // With touch off nothing can grow, so the ring uses the full 100.
    EXPECT_EQ(chart->property("outerRadius").toDouble(), 100.0);
    chart->forceActiveFocus();
    screen.pressKey(Qt::Key_Right);
    QTest::mousePress(&screen.window(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
    // One check after both a key and a mouse press: neither may mark a section.
    EXPECT_EQ(chart->property("touchedIndex").toInt(), -1);
}
