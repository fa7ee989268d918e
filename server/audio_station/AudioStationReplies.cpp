#include "server/audio_station/AudioStationReplies.h"

namespace vantelo {

std::optional<JsonValue> stationDataAt(const JsonReply& reply, std::initializer_list<std::string_view> path)
{
    JsonValue current;
    if (reply.root().at_key("data").get(current) != simdjson::SUCCESS || current.is_null())
        return std::nullopt;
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

qint64 stationCount(const JsonReply& reply, std::initializer_list<std::string_view> path, qint64 fallback)
{
    const auto value = stationDataAt(reply, path);
    int64_t number = 0;
    if (!value || value->get_int64().get(number) != simdjson::SUCCESS)
        return fallback;
    return number;
}

std::optional<QString> stationText(const JsonReply& reply, std::initializer_list<std::string_view> path)
{
    const auto value = stationDataAt(reply, path);
    std::string_view text;
    if (!value || value->get_string().get(text) != simdjson::SUCCESS)
        return std::nullopt;
    return json::toQString(text);
}

} // namespace vantelo
