#pragma once

#include "server/transfer/TransferCrypto.h"
#include "server/transfer/TransferStamp.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>

namespace vantelo {

// The keys both ends of one transfer derive from the receive page's random
// secret, which travels only in the QR code and the text shown with it (never
// on the wire or in a log): an authentication key that proves every request
// and answer, and per pairing code a payload key.
class TransferKeys {
public:
    static constexpr int kSecretSize = 32;
    // The header carrying the proof of a request or an answer.
    static constexpr const char* kProofHeader = "x-transfer-proof";

    explicit TransferKeys(const QByteArray& secret);

    // The proof (lower-case hexadecimal HMAC) of a request: its method, encoded
    // path and query, and its stamp (nonce, time, body digest). Everything it
    // covers is in the head, so it is checked before the body is read.
    QByteArray requestProof(const QByteArray& method, const QByteArray& path, const QByteArray& query,
                            const TransferStamp& stamp) const;
    // The proof of the answer to that request, bound to it (through its nonce),
    // to the status and to the body.
    QByteArray answerProof(const QByteArray& method, const QByteArray& path, const QByteArray& query,
                           const QByteArray& nonce, int status, const QByteArray& body) const;
    // Whether `given` (a header value, possibly absent) equals `expected`.
    static bool proves(const std::optional<QByteArray>& given, const QByteArray& expected);

    // The payload sealed for `code`, which is authenticated along with it.
    SealedData seal(const QString& code, const QByteArray& plain) const;
    std::optional<QByteArray> open(const QString& code, const QByteArray& nonce, const QByteArray& cipherText) const;

private:
    QByteArray proofOf(std::initializer_list<QByteArray> fields) const;
    QByteArray payloadKey(const QString& code) const;

    QByteArray m_secret;
    QByteArray m_authKey;
};

// The secret as people read and type it: RFC 4648 base32 in groups of four
// joined by "-".
QString secretText(const QByteArray& secret);
// The secret back from such a text; case, spaces and "-" do not matter. None
// unless it holds exactly the 32 bytes of a secret.
std::optional<QByteArray> secretFromText(const QString& text);

} // namespace vantelo
