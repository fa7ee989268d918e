// The cover download's check that a picture arrived whole, on any bytes.
#include "FuzzSupport.h"
#include "server/covers/PictureCheck.h"

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const bool whole = PictureCheck::isWholePicture(bytes);
    // What the download relies on: no bytes are never a picture; a picture of
    // a known format stays whole with padding after its end.
    if (bytes.isEmpty() && whole)
        __builtin_trap();
    if (whole && PictureCheck::formatOf(bytes)
        && !PictureCheck::isWholePicture(bytes + QByteArray("\0\r\n \0", 5)))
        __builtin_trap();
    return 0;
}
