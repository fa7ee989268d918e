/*
 * Checks the size rules for dialogs and the layout notifier with plain numbers, without a window.
 * The dialog functions are static and compute from their arguments, with -1 standing for no fixed
 * height. The notifier keeps the last layout and signals when one of its two flags changes.
 */
#include "ui/shell/LayoutNotifier.h"
#include "ui/widgets/panel/DialogMetrics.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>

using namespace vantelo;

TEST(DialogMetrics, FrameFollowsTheOrientation)
{
    struct Case {
        double width, height, requested, frameWidth, frameHeight;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // In portrait the frame takes the full width and, with no request or an infinite one, half the
    // height: 900 gives 450. A request of 300 is kept. In landscape the width is 480 and the
    // height is left open.
    for (const Case& c : {Case{400, 900, -1, 400, 450}, Case{400, 900, infinity, 400, 450}, Case{400, 900, 300, 400, 300},
                          Case{1200, 800, -1, 480, -1}, Case{1200, 800, infinity, 480, -1}}) {
        EXPECT_EQ(DialogMetrics::frameWidth(c.width, c.height), c.frameWidth) << c.width << "x" << c.height;
        EXPECT_EQ(DialogMetrics::frameHeight(c.width, c.height, c.requested), c.frameHeight) << c.requested;
    }
}

TEST(DialogMetrics, ChoiceListFitsItsRowsUpToHalfTheWindow)
{
    struct Case {
        int items;
        double inset, frameHeight;
        bool scrolls;
    };
    // Three rows need 214, which fits under 450, half the window; eight do not fit and scroll.
    // With an inset of 236 the sum is exactly 450: the height is left open, yet the list does not
    // scroll.
    for (const Case& c : {Case{3, 0, 214, false}, Case{8, 0, -1, true}, Case{3, 236, -1, false}}) {
        EXPECT_EQ(DialogMetrics::choiceListFrameHeight(c.items, 900, c.inset), c.frameHeight) << c.items;
        EXPECT_EQ(DialogMetrics::choiceListScrolls(c.items, 900, c.inset), c.scrolls) << c.items;
    }
}

TEST(DialogMetrics, SingleActionAndBottomInset)
{
    // Half of 500 would be 250, so the minimum of 300 applies; half of 900 is above it.
    EXPECT_EQ(DialogMetrics::singleActionHeight(true, 500), 300);
    EXPECT_EQ(DialogMetrics::singleActionHeight(true, 900), 450);
    EXPECT_EQ(DialogMetrics::singleActionHeight(false, 900), -1);
    EXPECT_EQ(DialogMetrics::bottomBarInset(0, 0), 76);
    EXPECT_EQ(DialogMetrics::bottomBarInset(0, 20), 96);
    // The first argument is not simply added: 34 raises the base of 76 by 18, whereas 20 as the
    // second raises it by the full 20.
    EXPECT_EQ(DialogMetrics::bottomBarInset(34, 0), 94);
}

TEST(LayoutNotifier, WideOnlyPastTheThresholdsAndTellsOnlyOfFlips)
{
    struct Case {
        double width, height;
        bool landscape, wide;
    };
    LayoutNotifier layout;
    // Landscape is judged by the height and portrait by the width. The limits themselves, 540 and
    // 600, do not count as wide; one more does.
    for (const Case& c : {Case{1000, 540, true, false}, Case{1000, 541, true, true}, Case{600, 900, false, false},
                          Case{601, 900, false, true}}) {
        layout.updateLayout(c.width, c.height);
        EXPECT_EQ(layout.landscape(), c.landscape) << c.width << "x" << c.height;
        EXPECT_EQ(layout.wideLayout(), c.wide) << c.width << "x" << c.height;
    }
    // The layout is now portrait and wide. The next two sizes keep both flags and stay silent,
    // while 1000 by 700 turns it to landscape and signals once.
    QSignalSpy changes(&layout, &LayoutNotifier::changed);
    layout.updateLayout(700, 950);
    layout.updateLayout(640, 1000);
    EXPECT_EQ(changes.count(), 0);
    layout.updateLayout(1000, 700);
    EXPECT_EQ(changes.count(), 1);
}
