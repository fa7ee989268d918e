#include "core/time/Delay.h"
#include "core/time/Timer.h"

#include "EventLoop.h"
#include "FakeClock.h"

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

TEST(FakeClock, TimersFireInDueOrderAndOnlyWhenDue)
{
    test::ScopedFakeClock clock;
    QStringList fired;
    QObject context;
    Timer::singleShot(300ms, &context, [&] { fired << QStringLiteral("b"); });
    Timer::singleShot(100ms, &context, [&] {
        fired << QStringLiteral("a");
        // Scheduled while advancing, due inside the same step.
        Timer::singleShot(50ms, &context, [&] { fired << QStringLiteral("a2"); });
    });
    clock->advance(99ms);
    EXPECT_TRUE(fired.isEmpty());
    clock->advance(1ms);
    EXPECT_EQ(fired, QStringList{QStringLiteral("a")});
    clock->advance(1s);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("a"), QStringLiteral("a2"), QStringLiteral("b")}));
    EXPECT_EQ(clock->monotonic(), 1100ms);
}

TEST(FakeClock, RepeatingTimerStopAndDestroyedContext)
{
    test::ScopedFakeClock clock;
    Timer timer;
    int ticks = 0;
    QObject::connect(&timer, &Timer::timeout, [&] { ++ticks; });
    timer.start(60s);
    clock->advance(5min);
    EXPECT_EQ(ticks, 5);
    timer.stop();
    clock->advance(5min);
    EXPECT_EQ(ticks, 5);

    int late = 0;
    {
        QObject gone;
        Timer::singleShot(1s, &gone, [&] { ++late; });
    }
    clock->advance(2s);
    EXPECT_EQ(late, 0);
}

TEST(FakeClock, WallClockFollowsAdvance)
{
    test::ScopedFakeClock clock;
    const QDateTime start = clock->now();
    clock->advance(std::chrono::hours(24));
    EXPECT_EQ(start.daysTo(Clock::instance().now()), 1);
}

TEST(FakeClock, CoroutineDelayResumesOnAdvance)
{
    test::ScopedFakeClock clock;
    bool done = false;
    // The coroutine lambda must outlive its task.
    auto body = [&]() -> QCoro::Task<> {
        co_await delayFor(10min);
        done = true;
    };
    auto task = body();
    EXPECT_FALSE(done);
    clock->advance(9min);
    EXPECT_FALSE(done);
    clock->advance(1min);
    EXPECT_TRUE(done);
}

TEST(RealClock, TimerFiresOnTheEventLoop)
{
    bool fired = false;
    QObject context;
    Timer::singleShot(5ms, &context, [&] { fired = true; });
    EXPECT_TRUE(test::waitUntil([&] { return fired; }));
}
