#pragma once

#include "model/records/Artist.h"
#include "playback/queue/SongListPageInfo.h"
#include "ui/router/RouteMatch.h"

#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace vantelo {

// Route flags: true only for the exact text "true".
bool routeFlag(const RouteParameters& parameters, const QString& key);

// The artist of an artist row's column names in the query ("duplicate_detection",
// "unorganized_detail"); the artist's local row id comes with it.
struct ArtistQuery {
    QString rowId;  // "_id"
    Artist artist;
};
ArtistQuery artistFromQuery(const RouteParameters& query);

// What the lyrics search opens on ("lyrics/search"), read from the extra map;
// six empty texts without one.
struct LyricsSearchTarget {
    QString id, itemId, title, artist, album, path;
    bool operator==(const LyricsSearchTarget&) const = default;
};
LyricsSearchTarget lyricsSearchArgsFromMap(const QVariant& extra);

// "data_transfer": the peer and the direction; the extra object as text ("{}" without one).
struct DataTransferArgs {
    QString targetUrl;
    QString targetName;
    bool isSender = false;
    QString extraText;
};
DataTransferArgs dataTransferArgs(const RouteParameters& query, const QVariant& extra);

// "select_artist": an empty value stands for none. Which lists to fill: none
// both, false the track artists only, true the album artists only.
struct SelectArtistArgs {
    std::optional<QString> songId;
    std::optional<QString> albumId;
    std::optional<bool> onlyLoadAlbumArtist;
};
SelectArtistArgs selectArtistArgs(const RouteParameters& query);

// "duplicate_detail": "songIds" split on ","; absent stays absent.
struct DuplicateDetailArgs {
    std::optional<QStringList> songIds;
    QString albumText;
};
DuplicateDetailArgs duplicateDetailArgs(const QVariant& extra);

} // namespace vantelo
