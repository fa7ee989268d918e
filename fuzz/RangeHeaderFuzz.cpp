// The streaming proxy's reading of the "range" values a client sends: one
// value per line, as a header may come more than once.
#include "FuzzSupport.h"
#include "server/proxy/RangeHeader.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QList<QByteArray> values = fuzz::bytesOf(data, size).split('\n');
    const std::optional<RangeRequest> range = parseRangeHeader(values);
    // What the proxy relies on: a range read from the first value only, never
    // negative, never ending before it starts.
    if (range && (!values.first().startsWith("bytes=") || range->start < 0 || (range->end && *range->end < range->start)))
        __builtin_trap();
    return 0;
}
