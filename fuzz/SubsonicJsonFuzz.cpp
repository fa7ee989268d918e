// Subsonic replies in their JSON form, turned into the element tree the readers take.
#include "SubsonicPayload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vantelo::fuzz::readSubsonicReply(&vantelo::SubsonicReply::fromJson, data, size);
    return 0;
}
