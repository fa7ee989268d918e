/*
 * Turns the record of a song list into a JSON map, a text-only query map and short texts naming
 * the list, and reads both maps back. The maps are not interchangeable: the JSON keeps the title
 * under "title" and drops subtitle, flags and comment, while the query carries all seven fields
 * under their own names. Keys must stay equal between each writer and its reader, because a
 * missing key reads as empty or false without an error.
 */
#include "playback/queue/SongListPageInfo.h"

namespace vantelo {

namespace {
QString textAt(const Json& map, const char* key)
{
    // A value of another type counts as missing; asking a number or null for a string would throw.
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}

QString flagText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

Json SongListPageInfo::toMap() const
{
    Json j = Json::object();
    j["type"] = type.toStdString();
    j["id"] = id.toStdString();
    j["title"] = pageTitle.toStdString();
    return j;
}

SongListPageInfo SongListPageInfo::fromMap(const Json& map)
{
    if (!map.is_object())
        return {};
    // Filled by position, so the order must follow the struct's first three fields; the other four
    // keep their defaults.
    return {textAt(map, "type"), textAt(map, "id"), textAt(map, "title")};
}

QMap<QString, QString> songListPageArgs(const SongListPageInfo& info)
{
    return {{QStringLiteral("type"), info.type},
            {QStringLiteral("pageTitle"), info.pageTitle},
            {QStringLiteral("pageSubTitle"), info.pageSubTitle},
            {QStringLiteral("id"), info.id},
            {QStringLiteral("isSmartPlaylist"), flagText(info.isSmartPlaylist)},
            {QStringLiteral("playlistVisible"), flagText(info.playlistVisible)},
            {QStringLiteral("playlistComment"), info.playlistComment}};
}

SongListPageInfo pageInfoFromMap(const QMap<QString, QString>& query)
{
    SongListPageInfo info;
    info.type = query.value(QStringLiteral("type"));
    info.id = query.value(QStringLiteral("id"));
    info.pageTitle = query.value(QStringLiteral("pageTitle"));
    info.pageSubTitle = query.value(QStringLiteral("pageSubTitle"));
    info.isSmartPlaylist = query.value(QStringLiteral("isSmartPlaylist")) == QLatin1String("true");
    info.playlistVisible = query.value(QStringLiteral("playlistVisible")) == QLatin1String("true");
    info.playlistComment = query.value(QStringLiteral("playlistComment"));
    return info;
}

QString playQueueIdOf(const SongListPageInfo& page)
{
    // Trimming is only for the test: type "album" with id " 7" gives "album= 7", with a blank id
    // just "album".
    return page.id.trimmed().isEmpty() ? page.type : page.type + QLatin1Char('=') + page.id;
}

QString playSourceTag(const SongListPageInfo& page)
{
    static const QStringList idLess{QStringLiteral("all_music"), QStringLiteral("local_music"),
                                    QStringLiteral("starred_music")};
    static const QStringList withId{QStringLiteral("suggest"), QStringLiteral("album"), QStringLiteral("song_list"),
                                    QStringLiteral("folder")};
    if (idLess.contains(page.type))
        return page.type;
    // An empty id keeps the sign, so this gives "album=" where playQueueIdOf gives "album".
    if (withId.contains(page.type))
        return page.type + QLatin1Char('=') + page.id;
    return QString();
}

} // namespace vantelo
