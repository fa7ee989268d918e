#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace vantelo {

// The text of the first QR code in `image` (a picked file, a pasted picture),
// or none when there is no readable code. The scanner's stand-in for a camera.
std::optional<QString> decodeQrImage(const QImage& image);

} // namespace vantelo
