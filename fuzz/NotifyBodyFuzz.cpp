// The body of a GENA NOTIFY: a property set with an escaped LastChange, and
// the DIDL-Lite metadata inside it.
#include "FuzzSupport.h"
#include "server/dlna/UpnpReplies.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    (void)readTransportNotify(fuzz::bytesOf(data, size));
    (void)didlItemId(fuzz::textOf(data, size));
    return 0;
}
