/*
 * Turns the text parameters and the extra value of a route into typed arguments for its page.
 * Small helpers settle how missing or malformed values are read, and the functions after them
 * combine these field by field. No function here returns an error: missing values become empty
 * text, a default or none.
 */
#include "ui/router/RouteArguments.h"

#include "model/records/ModelDates.h"

#include <QJsonDocument>

namespace vantelo {

namespace {

QString textOf(const RouteParameters& parameters, const QString& key) { return parameters.value(key); }

// A key that is present with empty text gives an empty string, not none, so the two cases stay
// apart.
std::optional<QString> optionalText(const RouteParameters& parameters, const QString& key)
{
    const auto it = parameters.constFind(key);
    return it == parameters.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

// Absent, blank or not a number gives none.
std::optional<qint64> optionalInteger(const RouteParameters& parameters, const QString& key)
{
    // " 42 " gives 42 and "4x" gives none; a number too large for 64 bits gives none as well.
    bool ok = false;
    const qint64 value = parameters.value(key).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> optionalDecimal(const RouteParameters& parameters, const QString& key)
{
    bool ok = false;
    const double value = parameters.value(key).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// Exact match: "1", "True" and a missing key are all false.
bool routeFlag(const RouteParameters& parameters, const QString& key)
{
    return parameters.value(key) == QLatin1String("true");
}

ArtistQuery artistFromQuery(const RouteParameters& query)
{
    ArtistQuery result;
    result.rowId = textOf(query, QStringLiteral("_id"));
    Artist& artist = result.artist;
    artist.serverType = textOf(query, QStringLiteral("server_type"));
    artist.serverId = textOf(query, QStringLiteral("server_id"));
    artist.sectionId = textOf(query, QStringLiteral("section_id"));
    artist.itemId = textOf(query, QStringLiteral("item_id"));
    artist.name = textOf(query, QStringLiteral("name"));
    artist.biography = optionalText(query, QStringLiteral("biography"));
    // This count falls back to 0, while the other numbers stay none when unknown.
    artist.albumCount = optionalInteger(query, QStringLiteral("album_count")).value_or(0);
    artist.songCount = optionalInteger(query, QStringLiteral("song_count"));
    artist.playCount = optionalInteger(query, QStringLiteral("play_count"));
    artist.rating = optionalInteger(query, QStringLiteral("rating"));
    artist.size = optionalDecimal(query, QStringLiteral("size"));
    artist.artistImageUrl = optionalText(query, QStringLiteral("artist_image_url"));
    // "#" replaces only a missing key; an empty index type is kept.
    artist.indexType = optionalText(query, QStringLiteral("index_type")).value_or(QStringLiteral("#"));
    artist.playDate = parseLocalDateTime(textOf(query, QStringLiteral("play_date")));
    artist.starred = parseLocalDateTime(textOf(query, QStringLiteral("starred")));
    return result;
}

// Reads the keys LyricsSearchQuery::toMap writes; an `extra` that is no map gives empty texts.
LyricsSearchTarget lyricsSearchArgsFromMap(const QVariant& extra)
{
    const QVariantMap map = extra.toMap();
    const auto text = [&map](const char* key) { return map.value(QString::fromLatin1(key)).toString(); };
    return LyricsSearchTarget{text("id"), text("itemId"), text("title"), text("artist"), text("album"), text("path")};
}

DataTransferArgs dataTransferArgs(const RouteParameters& query, const QVariant& extra)
{
    // Text goes through as it is, so JSON already in text form is not quoted again; a map becomes
    // compact JSON, and no extra leaves "{}".
    QString extraText = QStringLiteral("{}");
    if (extra.isValid() && !extra.isNull()) {
        extraText = extra.canConvert<QString>()
                        ? extra.toString()
                        : QString::fromUtf8(QJsonDocument::fromVariant(extra).toJson(QJsonDocument::Compact));
    }
    return DataTransferArgs{textOf(query, QStringLiteral("targetUrl")), textOf(query, QStringLiteral("targetName")),
                            routeFlag(query, QStringLiteral("isSender")), extraText};
}

SelectArtistArgs selectArtistArgs(const RouteParameters& query)
{
    // Empty text counts as absent here, unlike in optionalText.
    const auto idOf = [&query](const QString& key) {
        const QString value = query.value(key);
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    };
    // Three results: none when absent, true for "true", false for other text.
    const std::optional<QString> only = idOf(QStringLiteral("onlyLoadAlbumArtist"));
    return SelectArtistArgs{idOf(QStringLiteral("songId")), idOf(QStringLiteral("albumId")),
                            only ? std::optional(*only == QLatin1String("true")) : std::nullopt};
}

DuplicateDetailArgs duplicateDetailArgs(const QVariant& extra)
{
    const QVariantMap map = extra.toMap();
    DuplicateDetailArgs args;
    // "3,7" gives two ids. Splitting empty text would give one empty id, so a missing key is kept
    // out of it.
    if (map.contains(QStringLiteral("songIds")))
        args.songIds = map.value(QStringLiteral("songIds")).toString().split(u',');
    args.albumText = map.value(QStringLiteral("albumText")).toString();
    return args;
}

} // namespace vantelo
