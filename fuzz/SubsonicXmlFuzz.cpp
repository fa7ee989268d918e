// Subsonic replies in their XML form.
#include "FuzzSupport.h"
#include "SubsonicPayload.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    try {
        const SubsonicReply reply = SubsonicReply::fromXml(fuzz::bytesOf(data, size));
        (void)reply.type();
        fuzz::readSubsonicPayload(reply);
    } catch (const ReplyReadError&) {
    }
    return 0;
}
