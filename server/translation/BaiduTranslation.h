#pragma once

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace vantelo {

// The Baidu general translation service: "https://fanyi-api.baidu.com" with
// the path "/api/trans/vip/translate". It answers errors with status 200 and
// an "error_code" object.
inline constexpr const char* kBaiduTranslateBase = "https://fanyi-api.baidu.com";
inline constexpr const char* kBaiduTranslatePath = "/api/trans/vip/translate";
// The error codes of a wrong signature and of too many requests a second.
inline constexpr const char* kBaiduWrongSign = "54001";
inline constexpr const char* kBaiduTooFrequent = "54003";

// The translated texts of a reply: the "dst" of each "trans_result" element
// in reply order, none where an element has no "dst".
struct BaiduTranslationReply {
    QList<std::optional<QString>> texts;
};

// Reads a decoded reply. "trans_result" must be a list of objects, and "from",
// "to", "src" and "dst" texts or absent; anything else throws ReplyReadError
// of kind type.
BaiduTranslationReply readBaiduTranslation(const nlohmann::json& reply);

// The "error_code" of an error reply (a text or a number), none otherwise.
std::optional<QString> baiduErrorCode(const nlohmann::json& reply);

// The request signature: lowercase hexadecimal MD5 of the UTF-8 text appId +
// query + salt + key. The query is the raw text, not its percent-encoded form.
QString baiduSign(const QString& appId, const QString& query, const QString& salt, const QString& key);

} // namespace vantelo
