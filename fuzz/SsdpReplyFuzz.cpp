// A datagram from the local network, read as a renderer's search answer and
// as a device leaving.
#include "FuzzSupport.h"
#include "server/dlna/UpnpReplies.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const auto reply = readSsdpReply(fuzz::bytesOf(data, size), QHostAddress(QStringLiteral("127.0.0.1")));
    if (reply && reply->location.host() != QLatin1String("127.0.0.1"))
        __builtin_trap(); // an answer naming another host must never be taken
    const auto leaving = readSsdpByebye(fuzz::bytesOf(data, size));
    if (leaving && !leaving->startsWith(QLatin1String("uuid:")))
        __builtin_trap();
    return 0;
}
