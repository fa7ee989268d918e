// Subsonic replies in their JSON form, turned into the element tree the readers take.
#include "FuzzSupport.h"
#include "SubsonicPayload.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    try {
        const SubsonicReply reply = SubsonicReply::fromJson(fuzz::bytesOf(data, size));
        (void)reply.type();
        fuzz::readSubsonicPayload(reply);
    } catch (const ReplyReadError&) {
    }
    return 0;
}
