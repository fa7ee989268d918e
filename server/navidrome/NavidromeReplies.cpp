#include "server/navidrome/NavidromeReplies.h"

#include "core/text/SemanticVersion.h"
#include "server/http/HttpResponse.h"

#include <stdexcept>

namespace vantelo {

qint64 navidromeTotalCount(const HttpResponse& response)
{
    bool ok = false;
    const qint64 total = response.headers.valueOr("x-total-count").trimmed().toLongLong(&ok);
    return ok ? total : 0;
}

std::optional<JsonValue> jsonAt(JsonValue root, std::initializer_list<std::string_view> path)
{
    JsonValue current = root;
    for (std::string_view key : path) {
        simdjson::dom::object object;
        if (current.get_object().get(object) != simdjson::SUCCESS)
            return std::nullopt;
        JsonValue next;
        if (object.at_key(key).get(next) != simdjson::SUCCESS || next.is_null())
            return std::nullopt;
        current = next;
    }
    return current;
}

bool subsonicReplyFailed(JsonValue root)
{
    const auto status = jsonAt(root, {"subsonic-response", "status"});
    std::string_view text;
    return status && status->get_string().get(text) == simdjson::SUCCESS && text == "failed";
}

bool navidromeVersionAtLeast(const std::optional<QString>& serverVersion, const QString& minimum)
{
    const QString firstWord =
        serverVersion ? serverVersion->trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty) : QString();
    try {
        return semanticVersionCompare(firstWord.isEmpty() ? QStringLiteral("0.0.0") : firstWord, minimum) >= 0;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

} // namespace vantelo
