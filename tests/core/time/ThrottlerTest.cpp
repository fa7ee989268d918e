/*
 * Checks two ways to thin out calls, on a fake clock: Throttler runs the first call and drops
 * those that follow too soon, while DebouncedAction runs once after the last call of a burst. The
 * final test covers a DebouncedAction that lives longer than the clock its run was scheduled on.
 */
#include "core/time/DebouncedAction.h"
#include "core/time/Throttler.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

TEST(Throttler, FirstCallRunsLaterOnesWithinTheWindowAreDropped)
{
    test::ScopedFakeClock clock;
    Throttler throttler;
    QList<int> ran;
    throttler.run([&] { ran << 1; });
    clock->advance(100ms);
    throttler.run([&] { ran << 2; });
    clock->advance(100ms);
    throttler.run([&] { ran << 3; });
    // The calls at 100 and 200 ms were dropped, not queued: 2 and 3 never appear.
    clock->advance(400ms); // 600 ms after the first
    throttler.run([&] { ran << 4; });
    EXPECT_EQ(ran, (QList<int>{1, 4}));
    EXPECT_TRUE(throttler.isBusy());
}

TEST(DebouncedAction, OnlyTheLastOfABurstRunsOneDelayLater)
{
    test::ScopedFakeClock clock;
    int runs = 0;
    DebouncedAction debounced(200ms, [&] { ++runs; });
    debounced();
    clock->advance(150ms);
    debounced();
    // The second call, at 150 ms, moved the run from 200 to 350 ms, so nothing has run at 300.
    clock->advance(150ms);
    EXPECT_EQ(runs, 0);
    clock->advance(50ms);
    EXPECT_EQ(runs, 1);
    debounced();
    debounced.cancel();
    clock->advance(1s);
    EXPECT_EQ(runs, 1);
}

TEST(DebouncedAction, OutlivesTheClockItWasScheduledOn)
{
    int runs = 0;
    DebouncedAction debounced(200ms, [&] { ++runs; });
    {
        test::ScopedFakeClock clock;
        debounced();
    }
    // The fake clock and its pending timer are gone: cancelling, scheduling
    // anew and destroying must not reach it.
    EXPECT_TRUE(debounced.isPending());
    debounced.cancel();
    EXPECT_FALSE(debounced.isPending());
    test::ScopedFakeClock next;
    debounced();
    {
        // This clock takes over until its scope ends, so the next call schedules here and must
        // cancel the run pending on the outer clock.
        test::ScopedFakeClock inner;
        debounced();
        inner->advance(200ms);
        EXPECT_EQ(runs, 1);
    }
    next->advance(1s);
    EXPECT_EQ(runs, 1) << "the run moved to the inner clock; the earlier one was cancelled";
}
