#pragma once

#include <QByteArrayView>

namespace vantelo {

// Whether a downloaded picture arrived whole, judged by its format's own
// framing: a JPEG ends with its end-of-image marker (FF D9), a PNG holds its
// IEND chunk, a GIF ends with its trailer (3B), a WebP or BMP is as long as
// its header says. Padding after the end (zero bytes, line ends, spaces) is
// allowed. A cut-off download of a known format is not whole, nor are no
// bytes at all; bytes of a format not listed here cannot be judged and count
// as whole.
struct PictureCheck {
    // "jpeg", "png", "gif", "webp" or "bmp" by the leading signature; null
    // for any other bytes.
    static const char* formatOf(QByteArrayView bytes);
    static bool isWholePicture(QByteArrayView bytes);
};

} // namespace vantelo
