/*
 * Lowers the process's soft limit on open files, expects raiseOpenFileLimit() to lift it to the
 * hard limit, and then restores the original value.
 */
#include "core/platform/OpenFileLimit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace vantelo {
namespace {

TEST(OpenFileLimitTest, TheSoftLimitIsRaisedToTheHardOne)
{
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
    if (original.rlim_max < 64)
        GTEST_SKIP() << "hard limit too low to lower the soft one below it";
    rlimit lowered = original;
    // A hard limit of 4096 gives min(2048, 1024) = 1024; halving keeps small limits below the hard
    // one.
    lowered.rlim_cur = std::min<rlim_t>(original.rlim_max / 2, 1024);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);

    raiseOpenFileLimit();

    rlimit raised{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &raised), 0);
    EXPECT_EQ(raised.rlim_cur, original.rlim_max);
    EXPECT_EQ(raised.rlim_max, original.rlim_max);
    setrlimit(RLIMIT_NOFILE, &original);
}

} // namespace
} // namespace vantelo
