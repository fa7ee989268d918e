/*
 * Adjusts glibc's malloc; with another C library these functions do nothing.
 */
#include "core/platform/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vantelo {

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void limitAllocatorArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

void fixAllocatorThresholds()
{
#if defined(__GLIBC__)
    // 131072 bytes; setting either threshold also stops glibc adjusting them at run time.
    constexpr int kThreshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kThreshold);
    mallopt(M_TRIM_THRESHOLD, kThreshold);
#endif
}

} // namespace vantelo
