#pragma once

#include "model/records/Album.h"
#include "store/db/RowEncoding.h"

namespace vantelo {

// The album row: "_id" is the album's row key (server type, server id and item
// id), "item_id" the server's id; lists as "/"-lists, dates as ISO 8601 text,
// then the case-folded search copies of title, artist and album_artist. An
// album without a cover id or creation time stores the empty text (the
// columns are NOT NULL).
RowValues albumToRow(const AlbumEntity& album);
// Throws RowTypeError for a missing or mistyped required column. A creation
// time that is missing or does not parse reads as now; the sort keys are
// computed again.
AlbumEntity albumFromRow(const RowReader& row);

// The album with every field copied except the cached cover path and MD5, the
// given sync id, and its row key formed anew.
AlbumEntity copyAlbumWithSyncId(const AlbumEntity& album, const std::optional<QString>& syncId = std::nullopt);

} // namespace vantelo
