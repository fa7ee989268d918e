#include "ui/statusbar/StatusBarControlStrip.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// The strip drawn offscreen, its marquee on the fake clock.
class StatusBarStripFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.loadData("import Vantelo\nStatusBarStrip {}", {{"strip", QVariant::fromValue(&strip)}}))
            << screen.errors().toStdString();
        screen.grab();
        // The pointer may rest over the window from an earlier test.
        strip.hoverExited();
        QObject::connect(&screen.window(), &QQuickWindow::frameSwapped, [this] { ++frames; });
    }
    // Frames drawn while `ms` pass on the clock, the loop running between steps.
    int framesDuring(int ms)
    {
        frames = 0;
        for (int t = 0; t < ms; t += 16) {
            clock->advance(Clock::Duration(16));
            QCoreApplication::processEvents();
        }
        // A frame asked for is drawn on the loop's next pass (no update timer in tests).
        drainEvents();
        drainEvents();
        return frames;
    }

    ScopedFakeClock clock;
    StatusBarControlStrip strip{300, 24};
    QmlScreen screen{QSize(300, 24)};
    int frames = 0;
};

} // namespace

TEST_F(StatusBarStripFramesTest, AStillLineDrawsNoFrame)
{
    strip.lyricView()->updateText(QStringLiteral("short"));
    framesDuring(100); // the new text itself is drawn once
    EXPECT_EQ(framesDuring(5000), 0);

    strip.lyricView()->updateText(QString(120, QLatin1Char('m')));
    // Offscreen, frames follow the wall clock: the counter only shows that
    // a moving line is drawn at all.
    EXPECT_GT(framesDuring(3100), 0) << "a scrolling line is drawn";
    framesDuring(20000); // to its end, whatever the font
    EXPECT_EQ(framesDuring(5000), 0) << "held at its end: nothing more";
}

TEST_F(StatusBarStripFramesTest, TheLyricShowsAndHoverBringsTheButtons)
{
    strip.setDisplayedButtons({"previous", "play", "next"});
    strip.lyricView()->updateText(QStringLiteral("a line"));
    drainEvents();
    EXPECT_EQ(screen.texts(QStringLiteral("stripLyricText")), QStringList{"a line"});
    strip.hoverEntered();
    drainEvents();
    EXPECT_FALSE(screen.item(QStringLiteral("stripLyric"))->isVisible());
    ASSERT_NE(screen.item(QStringLiteral("stripButton_next")), nullptr);
    QStringList sent;
    strip.onControled = [&sent](const QString& name) { sent << name; };
    screen.click(screen.item(QStringLiteral("stripButton_next")));
    EXPECT_EQ(sent, QStringList{"next"});
}
