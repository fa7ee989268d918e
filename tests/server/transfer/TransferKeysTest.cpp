/*
 * Checks the cryptography of a transfer, all of it derived from one shared 32-byte secret. The
 * secret is written as text for people and read back, it yields the proofs on requests and
 * answers, and it seals and opens the payload. Most tests build one valid value and then change
 * one part at a time, because each part has to make a difference to the result.
 */
#include "server/transfer/TransferKeys.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// 32 different bytes, so a byte lost or swapped on the way through the text is noticed.
const QByteArray kKeysSecret = QByteArray::fromHex("000819304d06603ce44daf5fc05ed62e689b1ee62bc7f7831c7e8cec6557a7c0");
const QString kKeysCode = QStringLiteral("0b0f6a5e-2c1d-4b7e-9a3f-5d6c7e8f9a0b");

} // namespace

TEST(TransferSecretText, IsReadBackWhateverItsCaseSpacesAndDashes)
{
    const QString text = secretText(kKeysSecret);
    // 32 bytes are 256 bits, and at 5 bits a digit they need 52 digits. Groups of four make 13,
    // with 12 dashes between them.
    EXPECT_EQ(text.size(), 52 + 12) << "13 groups of four";
    EXPECT_EQ(text.count(QLatin1Char('-')), 12);
    QString loose = text.toLower();
    loose.replace(QLatin1Char('-'), QLatin1Char(' '));
    for (const QString& variant : {text, loose, QString(text).remove(QLatin1Char('-')), QStringLiteral("  ") + text})
        EXPECT_EQ(secretFromText(variant), kKeysSecret) << variant.toStdString();
}

TEST(TransferSecretText, AnythingButExactlyOneSecretIsRefused)
{
    // The dashes go first, so that each row changes a digit and not a separator.
    const QString text = secretText(kKeysSecret).remove(QLatin1Char('-'));
    // 51 digits hold 255 bits, so the last digit carries one bit of the secret and four spare ones
    // that must be zero. A 7 there sets all five. Were it accepted, several texts would stand for
    // the same secret. The non-Latin letter is the Cyrillic one that looks like an A.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"one digit short", text.chopped(1)},
        {"one digit long", text + QLatin1Char('A')},
        {"not base32 (1, 8, 0)", QStringLiteral("1") + text.mid(1)},
        {"padding", text + QStringLiteral("====")},
        {"spare bits set", text.chopped(1) + QLatin1Char('7')},
        {"a non-Latin letter", QString(text).replace(0, 1, QChar(0x0410))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(secretFromText(c.text)) << c.name;
}

TEST(TransferKeys, ProofsBindEveryPartOfTheExchange)
{
    const TransferKeys keys(kKeysSecret);
    const TransferStamp stamp{QByteArray(32, 'a'), 1700000000000, transferBodyDigest({})};
    // Copies the stamp and lets the caller alter one field, so the shared stamp stays as it was
    // for the other rows.
    const auto changed = [&](auto change) {
        TransferStamp other = stamp;
        change(other);
        return other;
    };
    const QByteArray proof = keys.requestProof("GET", "/codes/x", "a=1", stamp);
    // The proof is written in hex: 64 digits for 32 bytes.
    EXPECT_EQ(proof.size(), 64);
    EXPECT_TRUE(TransferKeys::proves(proof.toUpper(), proof)) << "hex case does not matter";
    EXPECT_FALSE(TransferKeys::proves(std::nullopt, proof));
    // Each row differs from the first proof in one respect. "/codes/xa=1" with an empty query
    // strings together to the same characters as "/codes/x" with "a=1", so the proof has to mark
    // where the path ends. An answer's proof must not pass for a request's either.
    const QByteArray others[] = {
        keys.requestProof("POST", "/codes/x", "a=1", stamp),
        keys.requestProof("GET", "/codes/y", "a=1", stamp),
        keys.requestProof("GET", "/codes/x", "a=2", stamp),
        keys.requestProof("GET", "/codes/xa=1", "", stamp),
        keys.requestProof("GET", "/codes/x", "a=1", changed([](TransferStamp& s) { s.nonce[0] = 'b'; })),
        keys.requestProof("GET", "/codes/x", "a=1", changed([](TransferStamp& s) { s.time += 1; })),
        keys.requestProof("GET", "/codes/x", "a=1", changed([](TransferStamp& s) { s.bodyDigest = transferBodyDigest("body"); })),
        keys.answerProof("GET", "/codes/x", "a=1", stamp.nonce, 200, {}),
        TransferKeys(QByteArray(32, 'k')).requestProof("GET", "/codes/x", "a=1", stamp),
    };
    for (const QByteArray& other : others)
        EXPECT_FALSE(TransferKeys::proves(other, proof));
    // The status is part of the proof, so a 400 cannot be passed off as a 200 with the same body.
    EXPECT_NE(keys.answerProof("GET", "/", "", stamp.nonce, 200, "{}"), keys.answerProof("GET", "/", "", stamp.nonce, 400, "{}"));
    EXPECT_NE(keys.answerProof("GET", "/", "", stamp.nonce, 200, "{}"),
              keys.answerProof("GET", "/", "", QByteArray(32, 'c'), 200, "{}"))
        << "an answer belongs to one request";
}

TEST(TransferKeys, ASealedPayloadOpensOnlyUnchangedForItsCodeAndSecret)
{
    const TransferKeys keys(kKeysSecret);
    const QByteArray plain = R"({"servers":[]})";
    const SealedData sealed = keys.seal(kKeysCode, plain);
    EXPECT_EQ(sealed.nonce.size(), 12);
    // The 16 bytes on top are the authentication tag: 14 bytes of plain text give 30 sealed ones.
    EXPECT_EQ(sealed.cipherText.size(), plain.size() + 16);
    EXPECT_EQ(keys.open(kKeysCode, sealed.nonce, sealed.cipherText), plain);
    EXPECT_NE(keys.seal(kKeysCode, plain).nonce, sealed.nonce) << "a fresh nonce per seal";

    // One bit is changed at a time, first in the encrypted text and then in the tag at its end.
    // Opening has to give nothing at all then, not altered text.
    QByteArray flipped = sealed.cipherText;
    flipped[3] = char(flipped[3] ^ 0x01);
    QByteArray flippedTag = sealed.cipherText;
    flippedTag[flippedTag.size() - 1] = char(flippedTag.back() ^ 0x80);
    QByteArray otherNonce = sealed.nonce;
    otherNonce[0] = char(otherNonce[0] ^ 0x01);
    const TransferKeys otherSecret(QByteArray(32, 'x'));
    EXPECT_FALSE(keys.open(kKeysCode, sealed.nonce, flipped)) << "a flipped byte";
    EXPECT_FALSE(keys.open(kKeysCode, sealed.nonce, flippedTag)) << "a flipped tag byte";
    EXPECT_FALSE(keys.open(kKeysCode, otherNonce, sealed.cipherText)) << "another nonce";
    EXPECT_FALSE(keys.open(QStringLiteral("another-code"), sealed.nonce, sealed.cipherText)) << "another code";
    EXPECT_FALSE(otherSecret.open(kKeysCode, sealed.nonce, sealed.cipherText)) << "another secret";
    // With 15 bytes, taking off the 16 of the tag would leave a negative length, so the size has
    // to be checked first.
    EXPECT_FALSE(keys.open(kKeysCode, sealed.nonce, sealed.cipherText.left(15))) << "shorter than a tag";
    EXPECT_FALSE(keys.open(kKeysCode, sealed.nonce.left(8), sealed.cipherText)) << "a short nonce";
}
