/*
 * Reads the JSON replies of Baidu's translation service and signs the requests to it, without
 * keeping any state. readBaiduTranslation throws at the first value of a wrong type, including a
 * reply that has no "trans_result". A caller that wants the service's own error code must
 * therefore ask baiduErrorCode first.
 */
#include "server/translation/BaiduTranslation.h"

#include "core/text/Digest.h"
#include "model/records/ReplyReadError.h"

namespace vantelo {

namespace {

QString baiduKindName(const nlohmann::json& value) { return QString::fromUtf8(value.type_name()); }

// A text or absent; the value itself when it is a text.
std::optional<QString> baiduOptionalText(const nlohmann::json& object, const char* field)
{
    const auto it = object.find(field);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw ReplyReadError::wrongType(QString::fromLatin1(field), QStringLiteral("a text"), baiduKindName(*it));
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

BaiduTranslationReply readBaiduTranslation(const nlohmann::json& reply)
{
    if (!reply.is_object())
        throw ReplyReadError::wrongType(QStringLiteral("reply"), QStringLiteral("an object"), baiduKindName(reply));
    const auto results = reply.find("trans_result");
    if (results == reply.end() || !results->is_array())
        throw ReplyReadError::wrongType(QStringLiteral("trans_result"), QStringLiteral("a list"),
                                        results == reply.end() ? QStringLiteral("nothing") : baiduKindName(*results));
    // Called for the type check alone: a number here throws although the value is not used.
    baiduOptionalText(reply, "from");
    baiduOptionalText(reply, "to");
    BaiduTranslationReply read;
    for (const nlohmann::json& element : *results) {
        if (!element.is_object())
            throw ReplyReadError::wrongType(QStringLiteral("trans_result"), QStringLiteral("a list of objects"),
                                            baiduKindName(element));
        baiduOptionalText(element, "src");
        // An element without "dst" still adds an entry, so texts[i] belongs to element i: "a",
        // nothing, "b" gives three entries, not two.
        read.texts.append(baiduOptionalText(element, "dst"));
    }
    return read;
}

std::optional<QString> baiduErrorCode(const nlohmann::json& reply)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto code = reply.find("error_code");
    if (code == reply.end() || code->is_null())
        return std::nullopt;
    // dump() writes the number 54001 as "54001", so both forms compare equal to kBaiduWrongSign.
    return code->is_string() ? QString::fromStdString(code->get<std::string>()) : QString::fromStdString(code->dump());
}

QString baiduSign(const QString& appId, const QString& query, const QString& salt, const QString& key)
{
    // The parts are joined without separators: "1", "a b", "2" and "k" hash as "1a b2k".
    return md5Hex(QString(appId + query + salt + key).toUtf8());
}

} // namespace vantelo
