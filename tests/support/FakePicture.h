#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QImageWriter>
#include <QString>

namespace vantelo::test {

// A small real picture in `format` ("png", "jpg", "bmp", or another format
// Qt writes), whole and decodable, for a fake server's cover replies. Its
// colour and, where the format keeps texts, a text entry come from `label`,
// so pictures of different labels differ in their bytes.
inline QByteArray fakePicture(const char* format, const QString& label)
{
    const QByteArray digest = QCryptographicHash::hash(label.toUtf8(), QCryptographicHash::Md5);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(quint8(digest[0]), quint8(digest[1]), quint8(digest[2])));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setText(QStringLiteral("Description"), label);
    writer.write(image);
    return bytes;
}

} // namespace vantelo::test
