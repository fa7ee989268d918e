#pragma once

#include "server/readers/ReplyJson.h"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace vantelo {

// What the Audio Station client reads of a reply's "data" map beside the item readers.

// The value at `path` inside "data" (nested maps); none when a key on the
// way is missing, null or holds no map.
std::optional<JsonValue> stationDataAt(const JsonReply& reply, std::initializer_list<std::string_view> path);
// A whole number at `path` inside "data"; `fallback` when absent or no whole number.
qint64 stationCount(const JsonReply& reply, std::initializer_list<std::string_view> path, qint64 fallback = 0);
// A text at `path` inside "data"; none when absent or no text.
std::optional<QString> stationText(const JsonReply& reply, std::initializer_list<std::string_view> path);

} // namespace vantelo
