/*
 * Checks the strip from its geometry up to its moving text. The layout tests compute button frames
 * from a width alone, the strip test follows how hovering exchanges the lyric for the buttons, and
 * the marquee tests move a fake clock by hand to follow a line through its wait, its scroll and
 * its hold. Whether a line moves depends on its measured width against the view's, so the marquee
 * fixture fits the view to the text and does not rely on a particular font.
 */
#include "ui/statusbar/MarqueeView.h"
#include "ui/statusbar/StatusBarControlStrip.h"
#include "ui/statusbar/StripLayout.h"

#include "FakeClock.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

TEST(StripLayoutTest, ButtonsStandRightAlignedBeforeTheAppButton)
{
    const StripLayout layout{300, 24};
    const double W = 300;
    const double w = 28;
    EXPECT_EQ(layout.appButton(), QRectF(W - w, 0, w, 24));
    EXPECT_EQ(layout.lyricView(), QRectF(0, -3, W - w, 24));
    auto xs = [&layout](const QStringList& names) {
        QList<std::pair<QString, double>> placed;
        for (const StripButtonPlacement& p : layout.controlButtons(names))
            placed.append({p.name, p.frame.x()});
        return placed;
    };
    struct Row {
        QStringList names;
        QList<std::pair<QString, double>> expected;
    };
    // Slots are 28 px wide with 4 px between them, counted back from the application button at
    // 272. With four names the last stands at 300 - 56 - 4 = 240 and the first at 300 - 140 - 16 =
    // 144.
    const Row rows[] = {
        {{"previous", "pause", "next", "love"},
         {{"previous", W - 5 * w - 16}, {"pause", W - 4 * w - 12}, {"next", W - 3 * w - 8}, {"love", W - 2 * w - 4}}},
        {{}, {}},
        // Unknown names keep their slots empty; the others keep theirs by index.
        {{"previous", "dance", "next"}, {{"previous", W - 4 * w - 12}, {"next", W - 2 * w - 4}}},
        // A name listed twice stands in its last slot.
        {{"next", "play", "next"}, {{"play", W - 3 * w - 8}, {"next", W - 2 * w - 4}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(xs(row.names), row.expected) << row.names.join(u',').toStdString();
}

TEST(StatusBarControlStripTest, HoverSwapsTheLyricForTheButtons)
{
    StatusBarControlStrip strip(300, 24);
    strip.setDisplayedButtons({"play", "next"});
    EXPECT_TRUE(strip.lyricViewVisible());
    // The buttons are set but not laid out as shown until the pointer enters.
    EXPECT_TRUE(strip.controlButtons().isEmpty());
    strip.hoverEntered();
    EXPECT_FALSE(strip.lyricViewVisible());
    EXPECT_EQ(strip.shownButtons().size(), 2);
    strip.setDisplayedButtons({"pause"});
    ASSERT_EQ(strip.shownButtons().size(), 1) << "a new list shows at once while hovered";
    EXPECT_EQ(strip.shownButtons()[0].name, QStringLiteral("pause"));
    strip.setStripWidth(400);
    // 400 - 56 - 4 = 340: a single button stands directly before the application button, 4 px away
    // from it.
    EXPECT_EQ(strip.shownButtons()[0].frame.x(), 400 - 2 * 28 - 4.0) << "a new width lays them out again";
    strip.hoverExited();
    EXPECT_TRUE(strip.lyricViewVisible());
    EXPECT_TRUE(strip.shownButtons().isEmpty());

    strip.setDisplayedButtons({});
    strip.hoverEntered();
    EXPECT_FALSE(strip.lyricViewVisible()) << "no buttons: only the application button shows";
    EXPECT_TRUE(strip.shownButtons().isEmpty());
}

namespace {

// The view starts without a width; tests set one directly or through lineOverflowingBy().
class MarqueeViewTest : public ::testing::Test {
protected:
    // A text `over` px wider than the view once the 4 px are added.
    QString lineOverflowingBy(double over)
    {
        // The text grows until it is at least `over` wider than 200 px, then the view is set to
        // exactly `over` less than the text with its extra. The overflow is therefore exact in any
        // font, and the view ends up no narrower than 200 px.
        QString text;
        while (QFontMetricsF(view.font()).horizontalAdvance(text) + MarqueeView::kExtraWidth < 200 + over)
            text += QLatin1Char('m');
        const double measured = QFontMetricsF(view.font()).horizontalAdvance(text);
        view.setViewWidth(measured + MarqueeView::kExtraWidth - over);
        return text;
    }
    void advance(int ms) { clock->advance(Clock::Duration(ms)); }

    ScopedFakeClock clock;
    MarqueeView view;
};

} // namespace

TEST_F(MarqueeViewTest, AnOverflowingLineWaitsASecondThenScrollsToItsEndAndHolds)
{
    const QString line = lineOverflowingBy(140);
    view.updateText(line);
    advance(999);
    EXPECT_EQ(view.offset(), 0);
    // Half a second past the one-second wait: 0.5 s at 70 px/s is 35 px.
    advance(1 + 500);
    EXPECT_NEAR(view.offset(), 35, 1.2) << "70 px/s";
    // Now 3 s in all, 2 s of them scrolling: 2 x 70 = 140 px, the whole overflow.
    advance(1500);
    EXPECT_DOUBLE_EQ(view.offset(), 140) << "at its end 3 s after it arrived";
    EXPECT_FALSE(view.isMoving()) << "held at the end without a timer";
    advance(5000);
    EXPECT_DOUBLE_EQ(view.offset(), 140);

    view.updateText(line);
    EXPECT_EQ(view.offset(), 0) << "the same line again starts from the beginning";
    // No time has passed since the update, so the waiting second already counts as moving.
    EXPECT_TRUE(view.isMoving());
}

TEST_F(MarqueeViewTest, AFittingLineNeverMoves)
{
    view.setViewWidth(200);
    view.updateText(QStringLiteral("short"));
    EXPECT_FALSE(view.isMoving());
    advance(5000);
    EXPECT_EQ(view.offset(), 0);
    view.updateText(QString());
    EXPECT_FALSE(view.isMoving());
}

TEST_F(MarqueeViewTest, AShortLineSoonAfterALongOneStaysAtTheStart)
{
    const QString line = lineOverflowingBy(140);
    view.updateText(line);
    // Still inside the long line's waiting second. Had its start survived the new text, the view
    // would have scrolled well before the 3 s below are over.
    advance(600);
    view.updateText(QStringLiteral("short"));
    advance(3000);
    EXPECT_EQ(view.offset(), 0) << "the long line's pending start was dropped";
    EXPECT_FALSE(view.isMoving());
}

TEST_F(MarqueeViewTest, ALineShownBeforeTheViewHasAWidthIsMeasuredWhenItGetsOne)
{
    EXPECT_EQ(view.text(), QStringLiteral("韦朵"));
    // The view has no width yet, so the overflow cannot be judged and nothing starts; setting the
    // width alone must start it, without a second updateText().
    view.updateText(QString(200, QLatin1Char('m')));
    EXPECT_FALSE(view.isMoving());
    view.setViewWidth(100);
    EXPECT_TRUE(view.isMoving());
}
