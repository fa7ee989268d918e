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

} // namespace vantelo
