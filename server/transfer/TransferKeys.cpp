/*
 * Derives a transfer's keys from its secret, makes and checks proofs, seals payloads and spells
 * the secret as text. The authentication key is derived once on construction, while a payload key
 * is derived anew from the stored secret for each seal or open. Both proofs go through proofOf, so
 * the two ends must list the same fields in the same order. secretText and secretFromText are
 * inverses for a 32-byte secret.
 */
#include "server/transfer/TransferKeys.h"

#include <QtEndian>
#include <cstring>

namespace vantelo {

namespace {

constexpr char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
// Rounded up: 32 bytes are 256 bits, and (256 + 4) / 5 gives 52 digits.
constexpr int kSecretTextLength = (TransferKeys::kSecretSize * 8 + 4) / 5; // 52

// Fields joined with their lengths in front, so no two field lists give the
// same message.
void appendField(QByteArray& message, const QByteArray& field)
{
    char length[8];
    // The length takes a fixed 8 bytes, so "ab", "c" and "a", "bc" differ although their joined
    // text is the same.
    qToBigEndian<quint64>(quint64(field.size()), length);
    message.append(length, 8);
    message.append(field);
}

} // namespace

TransferKeys::TransferKeys(const QByteArray& secret)
    : m_secret(secret), m_authKey(hkdfSha256(secret, {}, "vantelo transfer proof", 32))
{
}

QByteArray TransferKeys::requestProof(const QByteArray& method, const QByteArray& path, const QByteArray& query,
                                      const TransferStamp& stamp) const
{
    // The leading word keeps the two kinds apart: a request's proof cannot serve as an answer's
    // proof.
    return proofOf({"request", method, path, query, stamp.nonce, QByteArray::number(stamp.time), stamp.bodyDigest});
}

QByteArray TransferKeys::answerProof(const QByteArray& method, const QByteArray& path, const QByteArray& query,
                                     const QByteArray& nonce, int status, const QByteArray& body) const
{
    return proofOf({"answer", method, path, query, nonce, QByteArray::number(status), body});
}

bool TransferKeys::proves(const std::optional<QByteArray>& given, const QByteArray& expected)
{
    // The expected proof is lower-case hexadecimal, so the given one is brought to that form
    // first; an absent one proves nothing.
    return given && equalInConstantTime(given->trimmed().toLower(), expected);
}

QByteArray TransferKeys::proofOf(std::initializer_list<QByteArray> fields) const
{
    QByteArray message;
    for (const QByteArray& field : fields)
        appendField(message, field);
    return hmacSha256(m_authKey, message).toHex();
}

QByteArray TransferKeys::payloadKey(const QString& code) const
{
    // The code acts as the salt, so another code gives another key from the same secret.
    return hkdfSha256(m_secret, code.toUtf8(), "vantelo transfer payload", 32);
}

SealedData TransferKeys::seal(const QString& code, const QByteArray& plain) const
{
    return sealAesGcm(payloadKey(code), plain, code.toUtf8());
}

std::optional<QByteArray> TransferKeys::open(const QString& code, const QByteArray& nonce,
                                             const QByteArray& cipherText) const
{
    return openAesGcm(payloadKey(code), nonce, cipherText, code.toUtf8());
}

QString secretText(const QByteArray& secret)
{
    QString text;
    quint32 buffer = 0;
    int bits = 0;
    int written = 0;
    const auto put = [&](int index) {
        if (written > 0 && written % 4 == 0)
            text += QLatin1Char('-');
        text += QLatin1Char(kBase32Alphabet[index]);
        ++written;
    };
    for (const char byte : secret) {
        // Old bits may run off the top of the buffer: at most 4 are still unwritten before a byte
        // is added, so 12 are enough.
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            put(int((buffer >> bits) & 31));
        }
    }
    // 256 bits fill 51 digits and leave 1 bit, which is moved to the top of the last digit with
    // four zeros below it.
    if (bits > 0)
        put(int((buffer << (5 - bits)) & 31));
    return text;
}

std::optional<QByteArray> secretFromText(const QString& text)
{
    QByteArray secret;
    quint32 buffer = 0;
    int bits = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('-') || c.isSpace())
            continue;
        const char upper = c.toUpper().toLatin1();
        // strchr would match the terminating zero of the alphabet, so a character outside Latin-1,
        // which toLatin1 turns into 0, must not reach it.
        const char* found = upper ? std::strchr(kBase32Alphabet, upper) : nullptr;
        if (!found || ++digits > kSecretTextLength)
            return std::nullopt;
        buffer = (buffer << 5) | quint32(found - kBase32Alphabet);
        bits += 5;
        // One byte per digit is enough: at most 7 bits are waiting, and 7 + 5 = 12 leaves 4.
        if (bits >= 8) {
            bits -= 8;
            secret.append(char((buffer >> bits) & 0xff));
        }
    }
    // The last digit's spare bits are zero in a written secret.
    if (digits != kSecretTextLength || (buffer & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return secret;
}

} // namespace vantelo
