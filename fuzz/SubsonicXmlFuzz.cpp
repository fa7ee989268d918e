// Subsonic replies in their XML form.
#include "SubsonicPayload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vantelo::fuzz::readSubsonicReply(&vantelo::SubsonicReply::fromXml, data, size);
    return 0;
}
