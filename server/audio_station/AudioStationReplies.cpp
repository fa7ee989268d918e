/*
 * Reads typed values from a reply's "data" map: stationDataAt finds the value, and the two typed
 * readers turn a missing value or wrong type into the fallback or none.
 */
#include "server/audio_station/AudioStationReplies.h"

#include "server/navidrome/NavidromeReplies.h"

namespace vantelo {

std::optional<JsonValue> stationDataAt(const JsonReply& reply, std::initializer_list<std::string_view> path)
{
    const std::optional<JsonValue> data = jsonAt(reply.root(), {"data"});
    if (!data)
        return std::nullopt;
    return jsonAt(*data, path);
}

qint64 stationCount(const JsonReply& reply, std::initializer_list<std::string_view> path, qint64 fallback)
{
    const auto value = stationDataAt(reply, path);
    int64_t number = 0;
    // Presence is tested first because the value is dereferenced next; a text such as "12" is no
    // integer and gives the fallback.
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
