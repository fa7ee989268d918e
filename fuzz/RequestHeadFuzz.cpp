// The head of a request a client sends to one of the small HTTP listeners:
// the streaming proxy (the media engine), the cast stream and event
// listeners (a renderer).
#include "FuzzSupport.h"
#include "server/net/RequestHead.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QByteArray received = fuzz::bytesOf(data, size);
    const RequestHeadRead read = readRequestHead(received);
    // What the listeners rely on: a head lies within the bytes and the limit.
    if (read.state == RequestHeadRead::State::complete
        && (read.head.size <= 0 || read.head.size > received.size() || read.head.size > kMaxRequestHeadSize))
        __builtin_trap();
    return 0;
}
