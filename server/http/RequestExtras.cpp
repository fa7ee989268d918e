/*
 * Drops the re-login from a copy, so the source extras keep theirs.
 */
#include "server/http/RequestExtras.h"

#include "server/http/SessionRenewal.h"

namespace vantelo {

RequestExtras RequestExtras::withoutRefresh() const
{
    RequestExtras copy = *this;
    copy.tokenRefresh.reset();
    return copy;
}

} // namespace vantelo
