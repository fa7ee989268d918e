// Pictures the scanner page reads a QR code from (a picked file, a pasted
// image): any encoded image, and raw bytes as a grey picture.
#include "FuzzSupport.h"
#include "ui/transfer/QrImageDecoder.h"

#include <QImage>

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    decodeQrImage(QImage::fromData(bytes));
    if (size > 1) {
        const int width = 1 + data[0] % 128;
        const int height = int((size - 1) / size_t(width));
        if (height > 0) {
            const QImage grey(data + 1, width, height, width, QImage::Format_Grayscale8);
            decodeQrImage(grey);
        }
    }
    return 0;
}
