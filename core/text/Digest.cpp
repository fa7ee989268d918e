/*
 * Hashes the bytes in one call; the result has 32 digits.
 */
#include "core/text/Digest.h"

#include <QCryptographicHash>

namespace vantelo {

QString md5Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

} // namespace vantelo
