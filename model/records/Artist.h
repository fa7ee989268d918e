#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace vantelo {

// One artist of one server. Within one server and section `itemId` identifies
// the artist.
struct Artist {
    QString serverType;  // kind name, as for songs
    QString serverId;    // id of the server configuration
    QString sectionId;   // library section key; "default" without sections
    QString itemId;      // the server's id of the artist
    QString name;
    std::optional<QString> biography;  // as the server gives it, possibly with markup
    qint64 albumCount = 0;
    std::optional<qint64> songCount;
    std::optional<qint64> playCount;
    std::optional<qint64> rating;  // the server's rating value
    std::optional<double> size;    // total size of the artist's files as the server reports it
    std::optional<QString> artistImageUrl;
    QString indexType = QStringLiteral("#");  // index letter, never empty
    std::optional<QDateTime> playDate;
    std::optional<QDateTime> starred;  // none means not starred
    // Filled by the artist-detail operations; not part of the JSON form.
    std::optional<std::vector<Artist>> similarArtists;
    // Set by the artist page when duplicate songs exist; not part of the JSON form.
    bool hasDuplicateSongs = false;

    bool operator==(const Artist&) const = default;
};

// The stored form of an artist (table artist).
struct ArtistEntity : Artist {
    QString rowId;  // "_id"; derived as kind, "_", server id, "_", item id when not given
    std::optional<QString> syncId;  // "sync_id"

    bool operator==(const ArtistEntity&) const = default;
};

// The ArtistEntity of `artist` with the given row id, or the derived one.
ArtistEntity buildArtistEntity(const Artist& artist, const std::optional<QString>& rowId = std::nullopt);

// The JSON form: "serverType", "serverId", "sectionId", "itemId", "name",
// "biography", "albumCount", "songCount", "playCount", "rating", "size",
// "artistImageUrl", "indexType", "playDate", "starred" in this order; absent
// values null; date-times as ISO 8601 text ("Z" for UTC ones).
nlohmann::ordered_json artistToJson(const Artist& artist);

// Log form: "Artist{type: …, serverId: …, itemId: …, name: …}".
QString toString(const Artist& artist);

} // namespace vantelo
