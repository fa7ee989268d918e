/*
 * Makes one getrlimit and at most one setrlimit call; failure of either silently leaves the limits
 * unchanged.
 */
#include "core/platform/OpenFileLimit.h"

#include <sys/resource.h>

namespace vantelo {

void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace vantelo
