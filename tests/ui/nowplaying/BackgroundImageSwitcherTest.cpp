/*
 * Tests a background switcher with two picture slots, on a fake clock. An offered picture goes
 * into the hidden slot and is shown once 2 s have passed without a newer offer, so the slots take
 * turns. Time moves only through advance(), which also runs the event loop.
 */
#include "ui/nowplaying/BackgroundImageSwitcher.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// A single colour fills the image, so one pixel is enough to recognise it later.
BackgroundPicture picture(const QString& key, Qt::GlobalColor color)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    return BackgroundPicture{image, key};
}

QRgb colourOf(const QVariant& image) { return image.value<QImage>().pixel(0, 0); }

class BackgroundImageSwitcherTest : public ::testing::Test {
protected:
    // Moving the clock alone is not enough; the timers that fall due are handled when the events
    // are drained.
    void advance(std::chrono::milliseconds step)
    {
        clock->advance(step);
        test::drainEvents();
    }
    test::ScopedFakeClock clock;
};

TEST_F(BackgroundImageSwitcherTest, ThreeQuickPicturesMakeOneCrossFadeToTheLast)
{
    BackgroundImageSwitcher switcher;
    switcher.setFirst(picture(QStringLiteral("a"), Qt::red));
    QSignalSpy changes(&switcher, &BackgroundImageSwitcher::changed);
    switcher.offer(picture(QStringLiteral("b"), Qt::green));
    advance(500ms);
    switcher.offer(picture(QStringLiteral("c"), Qt::blue));
    advance(500ms);
    switcher.offer(picture(QStringLiteral("d"), Qt::yellow));
    // Each offer starts the wait again: 2999 ms have passed since the first one but only 1999
    // since the last, so the switch is still 1 ms away.
    advance(1999ms);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_TRUE(switcher.showSlotA());
    advance(1ms);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_FALSE(switcher.showSlotA());
    EXPECT_EQ(colourOf(switcher.slotBImage()), QColor(Qt::yellow).rgb());
    EXPECT_EQ(colourOf(switcher.slotAImage()), QColor(Qt::red).rgb());

    // The slots alternate: the next picture goes into the hidden first slot.
    switcher.offer(picture(QStringLiteral("e"), Qt::cyan));
    advance(2s);
    EXPECT_TRUE(switcher.showSlotA());
    EXPECT_EQ(colourOf(switcher.slotAImage()), QColor(Qt::cyan).rgb());
}

TEST_F(BackgroundImageSwitcherTest, ThePictureShowingStartsNoSwitch)
{
    BackgroundImageSwitcher switcher;
    switcher.setFirst(picture(QStringLiteral("a"), Qt::red));
    QSignalSpy changes(&switcher, &BackgroundImageSwitcher::changed);
    // Has the key of the picture on show. The 5 s that follow are well past the 2 s a switch would
    // take.
    switcher.offer(picture(QStringLiteral("a"), Qt::red));
    advance(5s);
    EXPECT_EQ(changes.size(), 0);
}

TEST_F(BackgroundImageSwitcherTest, EmptySlotsDrawTheDefaultPictureOrNothing)
{
    BackgroundImageSwitcher none;
    EXPECT_FALSE(none.slotAImage().isValid());
    EXPECT_FALSE(none.slotBImage().isValid());

    test::TempAppDirs dirs;
    const QString path = QDir(dirs.root()).filePath(QStringLiteral("background.png"));
    QImage large(400, 200, QImage::Format_RGB32);
    large.fill(Qt::magenta);
    ASSERT_TRUE(large.save(path));
    BackgroundImageSwitcher withDefault(path);
    // The 400 by 200 file comes back as 100 by 50, so it is scaled down with its proportions kept.
    const QImage shown = withDefault.slotBImage().value<QImage>();
    EXPECT_EQ(shown.size(), QSize(100, 50));
}

} // namespace
