#pragma once

#include <QQuickImageProvider>

namespace vantelo {

// A QR code of a text in black modules on white: "image://qr/<percent-encoded text>".
// A text too long to encode draws a white square.
class QrCodeImageProvider : public QQuickImageProvider {
public:
    QrCodeImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// The image source of `text`'s QR code.
QString qrImageSource(const QString& text);

} // namespace vantelo
