/*
 * Turns an artist into the column names and values of its table row and back. Optional fields are
 * stored as null and come back as empty optionals, so an unknown count stays distinct from 0. The
 * folded name is derived from the name at each write and is not read back.
 */
#include "store/db/ArtistRows.h"

#include "model/records/RowId.h"
#include "store/db/SearchKey.h"

namespace vantelo {

using namespace RowEncoding;

RowValues artistToRow(const ArtistEntity& artist)
{
    // The 18 names pair up by position with the 18 values below; a column added or moved here
    // needs the same change there.
    static const QStringList columns = {
        "_id",        "server_type",      "server_id",  "section_id", "item_id",   "name",
        "biography",  "album_count",      "song_count", "play_count", "rating",    "size",
        "artist_image_url", "index_type", "play_date",  "starred",    "sync_id",   "name_fold",
    };
    return {columns,
            {artist.rowId, artist.serverType, artist.serverId, artist.sectionId, artist.itemId, artist.name,
             orNull(artist.biography), artist.albumCount, orNull(artist.songCount), orNull(artist.playCount),
             orNull(artist.rating), orNull(artist.size), orNull(artist.artistImageUrl), artist.indexType,
             dateTimeOrNull(artist.playDate), dateTimeOrNull(artist.starred), orNull(artist.syncId),
             foldForSearch(artist.name)}};
}

ArtistEntity artistFromRow(const RowReader& row)
{
    ArtistEntity artist;
    // The required columns throw when they are missing or mistyped, so no partly filled artist
    // reaches the caller.
    artist.serverType = row.requiredText(QStringLiteral("server_type"));
    artist.serverId = row.requiredText(QStringLiteral("server_id"));
    artist.sectionId = row.requiredText(QStringLiteral("section_id"));
    artist.itemId = row.requiredText(QStringLiteral("item_id"));
    artist.name = row.requiredText(QStringLiteral("name"));
    artist.indexType = row.requiredText(QStringLiteral("index_type"));
    artist.albumCount = row.requiredInt(QStringLiteral("album_count"));
    artist.biography = row.optionalText(QStringLiteral("biography"));
    artist.artistImageUrl = row.optionalText(QStringLiteral("artist_image_url"));
    artist.syncId = row.optionalText(QStringLiteral("sync_id"));
    artist.songCount = row.optionalInt(QStringLiteral("song_count"));
    artist.playCount = row.optionalInt(QStringLiteral("play_count"));
    artist.rating = row.optionalInt(QStringLiteral("rating"));
    // Read as a real number, unlike the integer counts around it.
    artist.size = row.optionalReal(QStringLiteral("size"));
    artist.playDate = row.dateTime(QStringLiteral("play_date"));
    artist.starred = row.dateTime(QStringLiteral("starred"));
    // Comes last because the fallback key is formed from the server type, server id and item id
    // read above.
    artist.rowId = row.optionalText(QStringLiteral("_id")).value_or(rowIdFor(artist.serverType, artist.serverId, artist.itemId));
    return artist;
}

} // namespace vantelo
