#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class AutoPlayDialogTest : public ::testing::Test {
protected:
    void show()
    {
        ASSERT_TRUE(screen.load(QStringLiteral("ui/home/AutoPlayDialog.qml"))) << screen.errors().toStdString();
        closed = std::make_unique<QSignalSpy>(screen.root(), SIGNAL(closed(bool)));
    }
    QString count() const { return screen.texts(QStringLiteral("autoPlayCount")).value(0); }
    void tick(std::chrono::milliseconds step)
    {
        clock->advance(step);
        test::drainEvents();
    }

    test::ScopedFakeClock clock;
    test::QmlScreen screen{QSize(600, 400)};
    std::unique_ptr<QSignalSpy> closed;
};

TEST_F(AutoPlayDialogTest, CountsDownAndPlaysAfterThreeTicks)
{
    show();
    QStringList shown{count()};
    for (int second = 0; second < 3; ++second) {
        tick(1s);
        shown << count();
    }
    EXPECT_EQ(shown, (QStringList{"3", "2", "1", "1"})) << "0 is never drawn";
    ASSERT_EQ(closed->size(), 1);
    EXPECT_TRUE(closed->at(0).at(0).toBool());
    tick(5s);
    EXPECT_EQ(closed->size(), 1);
}

TEST_F(AutoPlayDialogTest, CancelInTheFirstSecondStopsTheCount)
{
    show();
    tick(500ms);
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("autoPlayCancel"))));
    ASSERT_EQ(closed->size(), 1);
    EXPECT_FALSE(closed->at(0).at(0).toBool());
    tick(5s);
    EXPECT_EQ(count(), QStringLiteral("3"));
    EXPECT_EQ(closed->size(), 1);
}

} // namespace
