/*
 * Builds the stored form of an artist, its JSON form and its log text. The JSON path turns Qt
 * values into standard strings and numbers through small helpers, which also map absent values to
 * null.
 */
#include "model/records/Artist.h"

#include "model/records/ModelDates.h"
#include "model/records/ModelText.h"
#include "model/records/RowId.h"

namespace vantelo {

ArtistEntity buildArtistEntity(const Artist& artist, const std::optional<QString>& rowId)
{
    ArtistEntity entity;
    // Copies the Artist part, including similarArtists; syncId stays empty.
    static_cast<Artist&>(entity) = artist;
    entity.rowId = rowId ? *rowId : rowIdFor(artist.serverType, artist.serverId, artist.itemId);
    return entity;
}

namespace {

nlohmann::ordered_json jsonText(const QString& text) { return text.toStdString(); }

// The conversion runs only when a value is present. Both branches are wrapped in ordered_json
// because the conditional operator needs one common type.
template <typename T, typename Convert>
nlohmann::ordered_json nullableJson(const std::optional<T>& value, Convert convert)
{
    return value ? nlohmann::ordered_json(convert(*value)) : nlohmann::ordered_json(nullptr);
}

// For values JSON can hold directly, such as numbers, with no conversion.
template <typename T>
nlohmann::ordered_json nullableJson(const std::optional<T>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

} // namespace

nlohmann::ordered_json artistToJson(const Artist& artist)
{
    const auto text = [](const QString& value) { return value.toStdString(); };
    const auto date = [](const QDateTime& value) { return iso8601Text(value).toStdString(); };
    // An ordered_json object keeps insertion order, so the order of these assignments is the order
    // of the output; moving a line changes the text.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["serverType"] = jsonText(artist.serverType);
    json["serverId"] = jsonText(artist.serverId);
    json["sectionId"] = jsonText(artist.sectionId);
    json["itemId"] = jsonText(artist.itemId);
    json["name"] = jsonText(artist.name);
    json["biography"] = nullableJson(artist.biography, text);
    json["albumCount"] = artist.albumCount;
    // An unknown count becomes null, which stays distinct from a count of 0.
    json["songCount"] = nullableJson(artist.songCount);
    json["playCount"] = nullableJson(artist.playCount);
    json["rating"] = nullableJson(artist.rating);
    json["size"] = nullableJson(artist.size);
    json["artistImageUrl"] = nullableJson(artist.artistImageUrl, text);
    json["indexType"] = jsonText(artist.indexType);
    json["playDate"] = nullableJson(artist.playDate, date);
    json["starred"] = nullableJson(artist.starred, date);
    return json;
}

QString toString(const Artist& artist)
{
    modeltext::FieldList fields(QStringLiteral("Artist{"));
    fields.add("type", artist.serverType)
        .add("serverId", artist.serverId)
        .add("itemId", artist.itemId)
        .add("name", artist.name);
    return fields.close(QStringLiteral("}"));
}

} // namespace vantelo
