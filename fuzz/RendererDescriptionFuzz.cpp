// A device description fetched from a renderer's LOCATION.
#include "FuzzSupport.h"
#include "server/dlna/UpnpReplies.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QUrl location(QStringLiteral("http://127.0.0.1:49152/description.xml"));
    const auto description = readRendererDescription(fuzz::bytesOf(data, size), location);
    if (!description)
        return 0;
    // Every address taken must stay on the location's host.
    if (description->avTransport.controlUrl.host() != location.host())
        __builtin_trap();
    if (description->renderingControl && description->renderingControl->controlUrl.host() != location.host())
        __builtin_trap();
    return 0;
}
