// A renderer's SOAP answer or fault, and the values read out of answers.
#include "FuzzSupport.h"
#include "server/dlna/UpnpReplies.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    fuzz::readOrRefuse<UpnpFault>([&] {
        const auto arguments = readSoapAnswer(fuzz::bytesOf(data, size));
        (void)upnpTimeSeconds(arguments.value(QStringLiteral("RelTime")));
        (void)transportStateOf(arguments.value(QStringLiteral("CurrentTransportState")));
        (void)didlMediaInfo(arguments.value(QStringLiteral("CurrentURIMetaData")));
    });
    (void)upnpTimeSeconds(fuzz::textOf(data, size));
    return 0;
}
