#include "server/covers/PictureCheck.h"

#include <QtEndian>
#include <cstring>

namespace vantelo {

namespace {

const QByteArrayView kPngSignature("\x89PNG\r\n\x1A\n", 8);

// The bytes without the padding some servers leave after a picture's end.
QByteArrayView withoutPadding(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    while (end > 0) {
        const char c = bytes[end - 1];
        if (c != '\0' && c != '\n' && c != '\r' && c != ' ')
            break;
        --end;
    }
    return bytes.first(end);
}

quint32 littleEndian32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

} // namespace

const char* PictureCheck::formatOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith(kPngSignature))
        return "png";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.sliced(8, 4) == "WEBP")
        return "webp";
    if (bytes.size() >= 6 && bytes.startsWith("BM"))
        return "bmp";
    return nullptr;
}

bool PictureCheck::isWholePicture(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return false;
    const char* format = formatOf(bytes);
    if (!format)
        return true;
    if (std::strcmp(format, "jpeg") == 0) {
        const QByteArrayView body = withoutPadding(bytes);
        return body.size() >= 5 && body.endsWith("\xFF\xD9");
    }
    if (std::strcmp(format, "png") == 0) {
        // IEND: a zero length, the type, then its four CRC bytes.
        const qsizetype end = bytes.lastIndexOf(QByteArrayView("\0\0\0\0IEND", 8));
        return end >= kPngSignature.size() && bytes.size() >= end + 12;
    }
    if (std::strcmp(format, "gif") == 0) {
        const QByteArrayView body = withoutPadding(bytes);
        return body.size() > 13 && body.endsWith(";");
    }
    // WebP and BMP tell their length: the RIFF size after its first 8 bytes, the BMP file size.
    const quint64 declared = std::strcmp(format, "webp") == 0 ? quint64(littleEndian32(bytes, 4)) + 8
                                                               : quint64(littleEndian32(bytes, 2));
    return declared >= 6 && declared <= quint64(bytes.size());
}

} // namespace vantelo
