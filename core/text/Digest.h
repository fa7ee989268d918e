#pragma once

#include <QByteArray>
#include <QString>

namespace vantelo {

// MD5 (RFC 1321) of the bytes, as lowercase hexadecimal.
QString md5Hex(const QByteArray& data);
inline QString md5Hex(const QString& text) { return md5Hex(text.toUtf8()); }

} // namespace vantelo
