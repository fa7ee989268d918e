/*
 * Packs sealed data into a JSON text and unpacks it again. Reading checks only the JSON shape and
 * the Base64; nonce and tag sizes are left to openAesGcm, and nothing is decrypted here.
 */
#include "server/transfer/TransferEnvelope.h"

#include "core/settings/SettingsJson.h"
#include "core/text/NestingDepth.h"

namespace vantelo {

namespace {

std::optional<QByteArray> base64Member(const Json& envelope, const char* key)
{
    const auto it = envelope.find(key);
    if (it == envelope.end() || !it->is_string())
        return std::nullopt;
    // Strict decoding: the default would skip illegal characters and return whatever is left, so a
    // damaged text would pass as different bytes.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(it->get<std::string>()),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

QByteArray writeTransferEnvelope(const SealedData& sealed)
{
    Json envelope = Json::object();
    envelope["i"] = sealed.nonce.toBase64().toStdString();
    envelope["data"] = sealed.cipherText.toBase64().toStdString();
    return QByteArray::fromStdString(envelope.dump());
}

std::optional<SealedData> readTransferEnvelope(const QByteArray& body)
{
    const Json envelope = parseJsonOrDiscarded<Json>(std::string_view(body.constData(), size_t(body.size())));
    // An array, a number or a text is valid JSON but has no members to look up, so it is turned
    // away before base64Member calls find.
    if (!envelope.is_object())
        return std::nullopt;
    std::optional<QByteArray> nonce = base64Member(envelope, "i");
    std::optional<QByteArray> cipherText = base64Member(envelope, "data");
    if (!nonce || !cipherText)
        return std::nullopt;
    return SealedData{std::move(*nonce), std::move(*cipherText)};
}

} // namespace vantelo
