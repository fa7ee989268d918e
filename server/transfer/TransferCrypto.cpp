/*
 * Wraps OpenSSL's random generator, HKDF, HMAC and AES-256-GCM in functions that take and return
 * byte arrays. Sealing and opening share gcmContext and addAssociated, and follow the same order:
 * cipher, nonce length, key and nonce, associated data, then the body and the tag. Failed library
 * calls throw through require, but openAesGcm reports input that does not fit or does not
 * authenticate as an empty result. Contexts are owned by smart pointers, so they are freed on a
 * throw as well.
 */
#include "server/transfer/TransferCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace vantelo {

namespace {

constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeySize = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

const unsigned char* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// The non-const data() detaches the array first, so writing through this pointer does not change
// other copies that share its storage.
unsigned char* bytesOf(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

void require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

CipherContext gcmContext(const QByteArray& key, const QByteArray& nonce, bool encrypt)
{
    // OpenSSL gets only a pointer and reads 32 bytes from it, so a shorter key would be read past
    // its end. The nonce is not checked here: callers must pass 12 bytes.
    require(key.size() == kKeySize, "AES-256 needs a 32-byte key");
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    require(context != nullptr, "EVP_CIPHER_CTX_new failed");
    // The cipher is chosen without key or nonce first, because the nonce length can only be set
    // once the cipher is known and must be set before the nonce is given.
    require(EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) == 1,
            "AES-GCM set-up failed");
    require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1,
            "AES-GCM nonce length refused");
    // The -1 keeps the direction chosen in the first call.
    require(EVP_CipherInit_ex(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce), -1) == 1,
            "AES-GCM key set-up failed");
    return context;
}

void addAssociated(EVP_CIPHER_CTX* context, const QByteArray& associated)
{
    int ignored = 0;
    // A null output marks the bytes as associated data. This has to come before any of the body is
    // processed, and both ends must pass the same bytes or the tag will not match.
    require(EVP_CipherUpdate(context, nullptr, &ignored, bytesOf(associated), int(associated.size())) == 1,
            "AES-GCM associated data refused");
}

} // namespace

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    require(RAND_bytes(bytesOf(bytes), count) == 1, "the random generator failed");
    return bytes;
}

QByteArray hkdfSha256(const QByteArray& secret, const QByteArray& salt, const QByteArray& info, int length)
{
    KeyContext context(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), &EVP_PKEY_CTX_free);
    require(context != nullptr, "HKDF unavailable");
    require(EVP_PKEY_derive_init(context.get()) == 1, "HKDF set-up failed");
    require(EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) == 1, "HKDF digest refused");
    require(EVP_PKEY_CTX_set1_hkdf_key(context.get(), bytesOf(secret), int(secret.size())) == 1, "HKDF key refused");
    require(EVP_PKEY_CTX_set1_hkdf_salt(context.get(), bytesOf(salt), int(salt.size())) == 1, "HKDF salt refused");
    require(EVP_PKEY_CTX_add1_hkdf_info(context.get(), bytesOf(info), int(info.size())) == 1, "HKDF info refused");
    QByteArray key(length, Qt::Uninitialized);
    // Goes in as the room available and comes back as the bytes written, hence the comparison
    // after the call.
    size_t size = size_t(length);
    require(EVP_PKEY_derive(context.get(), bytesOf(key), &size) == 1 && size == size_t(length), "HKDF failed");
    return key;
}

QByteArray hmacSha256(const QByteArray& key, const QByteArray& message)
{
    // The buffer has room for the largest digest and is cut down afterwards to the 32 bytes
    // SHA-256 gives.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    require(HMAC(EVP_sha256(), key.constData(), int(key.size()), bytesOf(message), size_t(message.size()),
                 bytesOf(digest), &size) != nullptr,
            "HMAC failed");
    digest.resize(int(size));
    return digest;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    // The size test comes first because CRYPTO_memcmp reads the same number of bytes from both
    // sides. A difference in length therefore returns early; only the contents are compared in
    // constant time.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

SealedData sealAesGcm(const QByteArray& key, const QByteArray& plain, const QByteArray& associated)
{
    // Using one nonce twice with the same key would break GCM's secrecy and its authentication, so
    // the nonce is drawn here and not accepted from the caller.
    SealedData sealed{randomBytes(kNonceSize), QByteArray()};
    CipherContext context = gcmContext(key, sealed.nonce, true);
    addAssociated(context.get(), associated);
    // GCM adds no padding, so 5 plain bytes need 5 + 16 = 21 bytes.
    QByteArray out(plain.size() + kTagSize, Qt::Uninitialized);
    int written = 0;
    require(EVP_CipherUpdate(context.get(), bytesOf(out), &written, bytesOf(plain), int(plain.size())) == 1,
            "AES-GCM encryption failed");
    int tail = 0;
    require(EVP_CipherFinal_ex(context.get(), bytesOf(out) + written, &tail) == 1, "AES-GCM encryption failed");
    written += tail;
    // The tag exists only after the final step, and goes right behind the encrypted bytes, where
    // openAesGcm looks for it.
    require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytesOf(out) + written) == 1,
            "AES-GCM tag failed");
    out.resize(written + kTagSize);
    sealed.cipherText = out;
    return sealed;
}

std::optional<QByteArray> openAesGcm(const QByteArray& key, const QByteArray& nonce, const QByteArray& cipherText,
                                     const QByteArray& associated)
{
    // Wrong sizes give none here, before gcmContext could throw over the key. Exactly 16 bytes of
    // cipherText is allowed: it is the tag of an empty payload.
    if (key.size() != kKeySize || nonce.size() != kNonceSize || cipherText.size() < kTagSize)
        return std::nullopt;
    CipherContext context = gcmContext(key, nonce, false);
    addAssociated(context.get(), associated);
    const qsizetype bodySize = cipherText.size() - kTagSize;
    QByteArray plain(bodySize, Qt::Uninitialized);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), bytesOf(plain), &written, bytesOf(cipherText), int(bodySize)) != 1)
        return std::nullopt;
    QByteArray tag = cipherText.right(kTagSize);
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytesOf(tag)) != 1)
        return std::nullopt;
    int tail = 0;
    // The tag is compared in this step, so it has to be set before. Until it succeeds the bytes in
    // plain are unverified and must not leave this function.
    if (EVP_CipherFinal_ex(context.get(), bytesOf(plain) + written, &tail) != 1)
        return std::nullopt;
    plain.resize(written + tail);
    return plain;
}

} // namespace vantelo
