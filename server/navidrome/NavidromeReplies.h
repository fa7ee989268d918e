#pragma once

#include "server/readers/ReplyJson.h"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace vantelo {

struct HttpResponse;

// What the Navidrome client reads of replies beside the item readers.

// The "X-Total-Count" header as an integer; 0 when it is absent or no number.
qint64 navidromeTotalCount(const HttpResponse& response);

// The value at `path` of nested maps ("subsonic-response", "genres", ...);
// none when a key on the way is missing or holds no map.
std::optional<JsonValue> jsonAt(JsonValue root, std::initializer_list<std::string_view> path);

// Whether a Subsonic-interface reply reports a failure ("status" "failed"),
// which the server sends with HTTP status 200.
bool subsonicReplyFailed(JsonValue root);

// Whether the first word of a server version (as "0.55.0 (abc)") is at least
// `minimum`; an absent version counts as "0.0.0", one that is not a dotted
// number as too old.
bool navidromeVersionAtLeast(const std::optional<QString>& serverVersion, const QString& minimum);

} // namespace vantelo
