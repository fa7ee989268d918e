/*
 * Drives a scrolling title in a real QML scene and checks both the phase of its run object and
 * where the text is drawn. A test first calls show(), which loads the scene and finds the item and
 * its run, then tick(), which moves the fake clock in frame-sized steps. The geometry helpers look
 * scene items up by object name at the time of the call, so they follow the current layout.
 */
#include "ui/nowplaying/MarqueeRun.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// One marquee 200 pixels wide in the screen, on the fake clock.
class MarqueeTextTest : public ::testing::Test {
protected:
    void show(const QString& text, const QString& settings = {})
    {
        // The text goes into a QML string literal as it is, so it must hold no quotes or
        // backslashes. The settings are further property assignments, separated by semicolons.
        const QString qml = QStringLiteral("import QtQuick\nimport Vantelo\nItem {\n"
                                           "  MarqueeText { objectName: \"marquee\"; width: 200; text: \"%1\"; %2 }\n}")
                                .arg(text, settings);
        ASSERT_TRUE(screen.loadData(qml.toUtf8())) << screen.errors().toStdString();
        marquee = screen.item(QStringLiteral("marquee"));
        ASSERT_NE(marquee, nullptr);
        run = marquee->property("marqueeRun").value<MarqueeRun*>();
        ASSERT_NE(run, nullptr);
        test::drainEvents();
    }
    // The last step is cut to what remains, so the total is exact: 1990 ms is 124 steps of 16 ms
    // and one of 6 ms. That lets tests stop 10 ms before a change of phase.
    void tick(std::chrono::milliseconds span)
    {
        // In frames, as the screen would see them.
        for (auto passed = 0ms; passed < span; passed += 16ms)
            clock->advance(std::min<std::chrono::milliseconds>(16ms, span - passed));
        test::drainEvents();
    }
    qreal contentWidth() const { return screen.item(QStringLiteral("marqueeContent"))->width(); }
    // The text's x is negative by the slide plus the inset of the middle part, so the inset is
    // taken off again: x = -70 with the middle at 20 is a slide of 50.
    qreal drawnOffset() const { return -screen.item(QStringLiteral("marqueeMiddle"))->childItems().first()->x() - middleX(); }
    qreal middleX() const { return screen.item(QStringLiteral("marqueeMiddle"))->x(); }
    // A fade is made of several items with one name, so this gives 8 where a fade is drawn and 0
    // where there is none.
    int fades(const char* side) const { return int(screen.items(QString::fromLatin1(side)).size()); }
    bool copyShown() const { return screen.item(QStringLiteral("marqueeCopy"))->isVisible(); }
    qreal gap() const { return screen.item(QStringLiteral("marqueeGap"))->width(); }

    // Declared before the screen, so the fake clock is in place when the scene is built and is
    // still there when it is torn down.
    test::ScopedFakeClock clock;
    test::QmlScreen screen{QSize(400, 100)};
    QQuickItem* marquee = nullptr;
    MarqueeRun* run = nullptr;
    const QString longText = QStringLiteral("A title far too long for the two hundred pixels it is given here");
};

TEST_F(MarqueeTextTest, ATitleThatFitsNeverMovesAndHasNoGapOrFade)
{
    show(QStringLiteral("Short"));
    // Longer than the 2 s wait and 10 s slide of a long title, so any movement would have begun.
    tick(15s);
    EXPECT_EQ(run->phase(), MarqueeRun::Still);
    EXPECT_EQ(drawnOffset(), 0);
    EXPECT_EQ(gap(), 0);
    EXPECT_FALSE(copyShown());
    EXPECT_EQ(fades("marqueeFadeStart") + fades("marqueeFadeEnd"), 0);
}

// 2 s still, 10 s sliding by the text and its gap, 1 s still at the start,
// then sliding again; the copy follows the text at the gap.
TEST_F(MarqueeTextTest, ALongTitleLoopsTwiceShownWithItsGap)
{
    show(longText);
    // One pass is the text and its gap of 25, which is also how far the copy stands behind the
    // text.
    const qreal pass = contentWidth() + 25;
    EXPECT_GT(contentWidth(), 200);
    EXPECT_TRUE(copyShown());
    EXPECT_EQ(gap(), 25);
    EXPECT_EQ(fades("marqueeFadeEnd"), 8) << "more text lies beyond the end";
    EXPECT_EQ(fades("marqueeFadeStart"), 0) << "nothing before the start yet";
    EXPECT_EQ(screen.item(QStringLiteral("marqueeCopy"))->x() - screen.item(QStringLiteral("marqueeContent"))->x(), pass);

    tick(1990ms);
    EXPECT_EQ(drawnOffset(), 0);
    // The 10 ms end the wait of 2 s, and 5 s is half of the 10 s slide, hence half a pass with a
    // margin of 2 percent.
    tick(10ms + 5s);
    EXPECT_EQ(run->phase(), MarqueeRun::Sliding);
    EXPECT_NEAR(drawnOffset(), pass / 2, pass / 50);
    EXPECT_EQ(fades("marqueeFadeStart"), 8) << "text has slid past the start";
    EXPECT_NEAR(middleX(), 20, 0.01) << "each end fades over a tenth of the width";
    tick(5s);
    EXPECT_EQ(run->phase(), MarqueeRun::Resting);
    EXPECT_EQ(drawnOffset(), 0) << "back where the copy stood: no jump";
    tick(990ms);
    EXPECT_EQ(run->phase(), MarqueeRun::Resting);
    tick(10ms + 100ms);
    EXPECT_EQ(run->phase(), MarqueeRun::Sliding);
    EXPECT_GT(drawnOffset(), 0);
}

TEST_F(MarqueeTextTest, OnePassToTheEndSlidesOnceAndStays)
{
    show(longText, QStringLiteral("way: MarqueeRun.ToEnd; startDelay: 1000; duration: 3000"));
    EXPECT_FALSE(copyShown());
    EXPECT_EQ(gap(), 25);
    // The single pass covers half of text plus gap: a text 475 wide would stop at (475 + 25) / 2 =
    // 250.
    const qreal half = (contentWidth() + 25) / 2;
    tick(990ms);
    EXPECT_EQ(drawnOffset(), 0);
    tick(10ms + 3s);
    EXPECT_EQ(run->phase(), MarqueeRun::Done);
    EXPECT_NEAR(drawnOffset(), half, 0.01);
    tick(20s);
    EXPECT_NEAR(drawnOffset(), half, 0.01);
    EXPECT_EQ(fades("marqueeFadeStart"), 8);
}

TEST_F(MarqueeTextTest, RemovedWhileWaitingItNeverMovesAgain)
{
    show(longText);
    tick(1s);
    // The guarded pointer turns null when the run is destroyed, which shows that the run goes with
    // its item. The plain pointers must not be used after the delete.
    QPointer<MarqueeRun> gone(run);
    delete marquee;
    test::drainEvents();
    EXPECT_TRUE(gone.isNull());
    // Time runs on well past the wait that was pending, so a callback still aimed at the deleted
    // run would come due here.
    tick(30s);
}

} // namespace
