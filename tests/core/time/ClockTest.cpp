/*
 * Checks timers and coroutine waits, nearly all on a fake clock that moves only when a test
 * advances it. While a ScopedFakeClock exists, Timer and delayFor run on it, and due callbacks run
 * inside advance(). The later tests follow a wait tied to an owner object: if the owner goes
 * first, the suspended coroutine frames must be freed without running on. FrameLocal counts the
 * frames still alive to prove it.
 */
#include "core/async/Lifetime.h"
#include "core/time/Delay.h"
#include "core/time/Timer.h"

#include "EventLoop.h"
#include "FakeClock.h"

#include <QCoroTask>
#include <memory>
#include <stdexcept>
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
    // One step from 100 to 1100 ms runs both. Since a2 was set at 100 ms it is due at 150, ahead
    // of b at 300, although b was scheduled earlier.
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
    // One step of five minutes gives five ticks, the last of them due exactly at its end. The
    // timer is rearmed within the step and its ticks are not merged.
    clock->advance(5min);
    EXPECT_EQ(ticks, 5);
    timer.stop();
    clock->advance(5min);
    EXPECT_EQ(ticks, 5);

    int late = 0;
    {
        QObject gone;
        // The context is destroyed before the second is up, which must cancel the callback.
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
    // Reads the time through Clock::instance() to show that code using the global clock sees the
    // fake one.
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
    // The coroutine runs at once up to its first wait, so the ten minutes count from here.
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
    // No fake clock is in place, so the callback needs a running event loop, which waitUntil
    // provides.
    EXPECT_TRUE(test::waitUntil([&] { return fired; }));
}

namespace {

// Counts the live instances of a coroutine's local: its destructor runs only
// when the frame holding it is freed.
struct FrameLocal {
    explicit FrameLocal(int& live) : live(live) { ++live; }
    ~FrameLocal() { --live; }
    FrameLocal(const FrameLocal&) = delete;
    FrameLocal& operator=(const FrameLocal&) = delete;
    int& live;
};

// A coroutine of `owner` that waits on the clock for it, two frames deep.
QCoro::Task<> ownersInnerWait(const QObject* owner, int* live, bool* ranOn)
{
    FrameLocal local(*live);
    // Passing the owner ties the wait to its life. When the owner is destroyed the coroutine is
    // not resumed, so the line after this one never runs.
    co_await delayFor(1min, owner);
    *ranOn = true;
}

QCoro::Task<> ownersWait(const QObject* owner, int* live, bool* ranOn)
{
    FrameLocal local(*live);
    co_await ownersInnerWait(owner, live, ranOn);
    *ranOn = true;
}

// A caller that outlives the owner and awaits its work through its own guard.
QCoro::Task<> livingCaller(LifeGuard guard, const QObject* owner, int* live, bool* ranOn, QString* failure)
{
    FrameLocal local(*live);
    try {
        // Work that ends with its owner would leave this caller waiting for good. The guarded wait
        // throws instead, and the text is kept for the test to compare.
        co_await guarded(guard, ownersWait(owner, live, ranOn));
    } catch (const std::exception& error) {
        *failure = QString::fromUtf8(error.what());
    }
}

} // namespace

TEST(DelayFor, AWaitWhoseContextEndsFreesTheWholeChainWithoutRunningOn)
{
    struct Case {
        const char* name;
        bool throughLivingCaller;
        bool clockEndsFirst;
    };
    const Case cases[] = {
        {"a started chain nobody awaits", false, false},
        {"awaited by a caller that lives on", true, false},
        {"the clock is gone before the owner", false, true},
    };
    for (const Case& c : cases) {
        int live = 0;
        bool ranOn = false;
        QString failure;
        Lifetime caller;
        auto owner = std::make_unique<QObject>();
        {
            test::ScopedFakeClock clock;
            // The returned tasks are dropped on purpose: the coroutines have started and go on
            // without them.
            if (c.throughLivingCaller)
                livingCaller(caller.guard(), owner.get(), &live, &ranOn, &failure);
            else
                ownersWait(owner.get(), &live, &ranOn);
            // Two frames of the owner's chain are suspended here, plus that of livingCaller when
            // it is used.
            EXPECT_EQ(live, c.throughLivingCaller ? 3 : 2) << c.name;
            if (!c.clockEndsFirst)
                owner.reset();
        }
        // Does nothing in the first two cases, where the owner went while the clock was still
        // there. In the third the clock has just been destroyed, and the owner's end must not
        // reach for it.
        owner.reset();
        EXPECT_EQ(live, 0) << c.name << ": the suspended frames were freed";
        EXPECT_FALSE(ranOn) << c.name;
        EXPECT_EQ(failure, c.throughLivingCaller ? QStringLiteral("the awaited work ended with its owner") : QString())
            << c.name;
    }
}

TEST(DelayFor, AWaitThatEndedLeavesTheContextFreeToGo)
{
    test::ScopedFakeClock clock;
    int live = 0;
    bool ranOn = false;
    auto owner = std::make_unique<QObject>();
    ownersWait(owner.get(), &live, &ranOn);
    clock->advance(1min);
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(live, 0);
    // The finished wait leaves no timer behind on the clock.
    EXPECT_EQ(clock->pendingCount(), 0);
    // Nothing is resumed a second time when the context ends later.
    owner.reset();
    EXPECT_EQ(live, 0);
}
