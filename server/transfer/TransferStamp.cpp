/*
 * Makes the stamp for a request and reads one back strictly. fresh and writeTo yield three
 * headers, and fromHeaders accepts exactly that form or nothing. Making and checking a digest both
 * go through transferBodyDigest, so digests can be compared as plain text.
 */
#include "server/transfer/TransferStamp.h"

#include "core/time/Clock.h"
#include "server/transfer/TransferCrypto.h"

#include <QCryptographicHash>
#include <algorithm>

namespace vantelo {

namespace {

// Refusing upper case leaves each value one spelling, so the same nonce cannot pass as new by a
// change of case.
bool isLowerHex(const QByteArray& text, qsizetype length)
{
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<QByteArray> single(const HttpHeaders& headers, const char* name)
{
    const QList<QByteArray> values = headers.values(name);
    if (values.size() != 1)
        return std::nullopt;
    return values.first();
}

} // namespace

TransferStamp TransferStamp::fresh(const QByteArray& body)
{
    return TransferStamp{randomBytes(kNonceSize).toHex(), Clock::instance().now().toMSecsSinceEpoch(),
                         transferBodyDigest(body)};
}

std::optional<TransferStamp> TransferStamp::fromHeaders(const HttpHeaders& headers)
{
    const std::optional<QByteArray> nonce = single(headers, kNonceHeader);
    const std::optional<QByteArray> time = single(headers, kTimeHeader);
    const std::optional<QByteArray> digest = single(headers, kDigestHeader);
    // Hexadecimal doubles the length: 16 nonce bytes make 32 digits, and the 32 bytes of a SHA-256
    // make 64.
    if (!nonce || !time || !digest || !isLowerHex(*nonce, 2 * kNonceSize) || !isLowerHex(*digest, 64))
        return std::nullopt;
    // Plain decimal digits only, short enough to never overflow.
    if (time->isEmpty() || time->size() > 15 ||
        !std::all_of(time->begin(), time->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Fifteen digits stay below 10^15, while a qint64 reaches about 9.2 × 10^18, so the conversion
    // cannot fail.
    return TransferStamp{*nonce, time->toLongLong(), *digest};
}

void TransferStamp::writeTo(HttpHeaders& headers) const
{
    headers.set(kNonceHeader, nonce);
    headers.set(kTimeHeader, QByteArray::number(time));
    headers.set(kDigestHeader, bodyDigest);
}

QByteArray transferBodyDigest(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

} // namespace vantelo
