#pragma once

#include "server/http/HttpHeaders.h"

#include <QByteArray>
#include <optional>

namespace vantelo {

// What makes one transfer request unique and fresh, carried in its head and
// covered by its proof: a random nonce, the sender's time and the digest of
// the body, so the receiver can judge the head before it reads any body.
struct TransferStamp {
    static constexpr const char* kNonceHeader = "x-transfer-nonce";
    static constexpr const char* kTimeHeader = "x-transfer-time";
    static constexpr const char* kDigestHeader = "x-transfer-digest";
    static constexpr int kNonceSize = 16;

    QByteArray nonce;      // 32 lower-case hexadecimal digits
    qint64 time = 0;       // milliseconds since the Unix epoch
    QByteArray bodyDigest; // lower-case hexadecimal SHA-256 of the body

    // A new nonce, the clock's time and the digest of `body`.
    static TransferStamp fresh(const QByteArray& body);
    // The stamp of a request head; none when a field is missing, repeated or
    // not in its exact form.
    static std::optional<TransferStamp> fromHeaders(const HttpHeaders& headers);
    void writeTo(HttpHeaders& headers) const;
};

// Lower-case hexadecimal SHA-256 of `body`.
QByteArray transferBodyDigest(const QByteArray& body);

} // namespace vantelo
