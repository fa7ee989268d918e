#include "playback/queue/SongListPageInfo.h"

namespace vantelo {

namespace {
QString textAt(const Json& map, const char* key)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}
} // namespace

Json SongListPageInfo::toMap() const
{
    Json j = Json::object();
    j["type"] = type.toStdString();
    j["id"] = id.toStdString();
    j["title"] = title.toStdString();
    return j;
}

SongListPageInfo SongListPageInfo::fromMap(const Json& map)
{
    if (!map.is_object())
        return {};
    return {textAt(map, "type"), textAt(map, "id"), textAt(map, "title")};
}

QString pageInfoKey(const SongListPageInfo& page)
{
    return page.id.trimmed().isEmpty() ? page.type : page.type + QLatin1Char('=') + page.id;
}

} // namespace vantelo
