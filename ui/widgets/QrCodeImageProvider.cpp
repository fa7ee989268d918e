/*
 * Encodes the percent-decoded id as a QR code and paints it onto a white square; qrImageSource
 * builds the matching id.
 */
#include "ui/widgets/QrCodeImageProvider.h"

#include <QPainter>
#include <QUrl>
#include <memory>
#include <qrencode.h>

namespace vantelo {

QrCodeImageProvider::QrCodeImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage QrCodeImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The shorter side is used so the image stays square: a request of 300 by 200 gives 200.
    const int side = requestedSize.isValid() && !requestedSize.isEmpty()
                         ? std::min(requestedSize.width(), requestedSize.height())
                         : 256;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QByteArray text = QUrl::fromPercentEncoding(id.toUtf8()).toUtf8();
    // Version 0 lets the library choose the smallest symbol that fits. A failed encoding gives
    // null, which skips the painting.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (code) {
        QPainter painter(&image);
        const double module = static_cast<double>(side) / code->width;
        // The data holds one byte per module, row by row, and only its lowest bit tells black from
        // white.
        for (int y = 0; y < code->width; ++y)
            for (int x = 0; x < code->width; ++x)
                if (code->data[y * code->width + x] & 1)
                    painter.fillRect(QRectF(x * module, y * module, module, module), Qt::black);
    }
    if (size)
        *size = image.size();
    return image;
}

QString qrImageSource(const QString& text)
{
    return QStringLiteral("image://qr/") + QString::fromUtf8(QUrl::toPercentEncoding(text));
}

} // namespace vantelo
