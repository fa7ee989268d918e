/*
 * Flattens an artist into ordered key/value pairs and spells them as the query of one of two tool
 * pages. artistToolLocation takes its pairs from artistRouteArgs, so a column added there reaches
 * both pages, in list order. Two kinds of absence are kept apart: a missing date becomes an empty
 * text, a missing number an unset optional.
 */
#include "library/artists/ArtistRouteArgs.h"

#include "model/records/ModelDates.h"

#include <QStringList>
#include <QUrl>

namespace vantelo {

namespace {

QString dateText(const std::optional<QDateTime>& when) { return when ? iso8601Text(*when) : QString(); }

std::optional<QString> numberText(const std::optional<qint64>& value)
{
    // A stored 0 stays "0"; an unset value gives no text, which later drops the "=".
    return value ? std::optional<QString>(QString::number(*value)) : std::nullopt;
}

// Letters, digits and "-._~" stay bare and the UTF-8 bytes of the rest become "%XX", so "A&B"
// gives "A%26B" and the Latin-1 step loses nothing.
QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

RouteArgs artistRouteArgs(const ArtistEntity& artist)
{
    return {
        {QStringLiteral("_id"), artist.rowId},
        {QStringLiteral("server_type"), artist.serverType},
        {QStringLiteral("server_id"), artist.serverId},
        {QStringLiteral("section_id"), artist.sectionId},
        {QStringLiteral("item_id"), artist.itemId},
        {QStringLiteral("name"), artist.name},
        {QStringLiteral("biography"), artist.biography.value_or(QString())},
        {QStringLiteral("album_count"), QString::number(artist.albumCount)},
        {QStringLiteral("song_count"), numberText(artist.songCount)},
        {QStringLiteral("play_count"), numberText(artist.playCount)},
        {QStringLiteral("rating"), numberText(artist.rating)},
        {QStringLiteral("size"), artist.size ? std::optional<QString>(QString::number(*artist.size, 'g', 17))
                                             : std::nullopt},
        {QStringLiteral("artist_image_url"), artist.artistImageUrl.value_or(QString())},
        {QStringLiteral("index_type"), artist.indexType},
        {QStringLiteral("play_date"), dateText(artist.playDate)},
        {QStringLiteral("starred"), dateText(artist.starred)},
    };
}

QString artistToolLocation(const ArtistEntity& artist, ArtistTool tool)
{
    QStringList items;
    // An empty text still gets its sign, as in "biography=", while an unset rating leaves the bare
    // key "rating".
    for (const auto& [key, value] : artistRouteArgs(artist))
        items << (value ? encoded(key) + u'=' + encoded(*value) : encoded(key));
    const QString path = tool == ArtistTool::duplicates ? QStringLiteral("/duplicate_detection")
                                                        : QStringLiteral("/unorganized_detail");
    return path + u'?' + items.join(u'&');
}

} // namespace vantelo
