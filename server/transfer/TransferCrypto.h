#pragma once

#include <QByteArray>
#include <optional>

namespace vantelo {

// The transfer's cryptography, over OpenSSL: keys come from one shared random
// secret by HKDF-SHA256, messages are proven with HMAC-SHA256 and the payload
// is sealed with AES-256-GCM.

// `count` bytes from the system's cryptographic generator; throws
// std::runtime_error when it fails.
QByteArray randomBytes(int count);

// HKDF-SHA256 (extract and expand) of `secret`, `length` bytes.
QByteArray hkdfSha256(const QByteArray& secret, const QByteArray& salt, const QByteArray& info, int length);

QByteArray hmacSha256(const QByteArray& key, const QByteArray& message);

// Compares in time independent of where the texts differ.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b);

struct SealedData {
    QByteArray nonce;      // 12 bytes, fresh per seal
    QByteArray cipherText; // the encrypted bytes followed by the 16-byte tag
};

// AES-256-GCM with a fresh nonce; `associated` is authenticated, not encrypted.
SealedData sealAesGcm(const QByteArray& key, const QByteArray& plain, const QByteArray& associated);
// The plain bytes, or none when the key, nonce, associated data or any byte
// of the sealed data differ from the sealing ones.
std::optional<QByteArray> openAesGcm(const QByteArray& key, const QByteArray& nonce, const QByteArray& cipherText,
                                     const QByteArray& associated);

} // namespace vantelo
