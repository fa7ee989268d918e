/*
 * Hands the picture's 8-bit grey pixels to ZXing and gives back the text of the QR code it reads,
 * or none for a null image or an invalid result.
 */
#include "ui/transfer/QrImageDecoder.h"

// The library's text as UTF-8 rather than a wide string.
#define ZX_USE_UTF8 1
#include <ReadBarcode.h>

namespace vantelo {

std::optional<QString> decodeQrImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into `gray`, which must outlive the read; the stride is passed because
    // QImage may pad its lines.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

} // namespace vantelo
