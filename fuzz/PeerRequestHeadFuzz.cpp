// The head of a request a renderer sends to this computer (NOTIFY to the
// event listener, GET or HEAD to the cast stream listener).
#include "FuzzSupport.h"
#include "server/dlna/PeerListener.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    (void)parsePeerRequestHead(fuzz::bytesOf(data, size));
    return 0;
}
