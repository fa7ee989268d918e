#pragma once

#include "model/records/RowId.h"
#include "store/db/PlaylistEntity.h"
#include "store/db/RowEncoding.h"

namespace vantelo {

// One entry of a playlist (table song_list_relation).
struct SongListRelation {
    QString songListId;    // the playlist's row key
    QString songListName;  // the playlist's name when written
    RowKey songRowKey;     // the song's (column song_id)
    QString songTitle;
    qint64 listIndex = 0;  // position in the playlist
    QString removeId;      // the server's id of the entry; unique within the playlist

    bool operator==(const SongListRelation&) const = default;
};

// The playlist row: "_id" is the playlist's row key, public as 1/0, dates as ISO 8601 text.
RowValues playlistToRow(const PlaylistEntity& playlist);
// Throws RowTypeError for a missing or mistyped required column; a missing or
// unparsable date reads as the time the read started.
PlaylistEntity playlistFromRow(const RowReader& row);

RowValues songListRelationToRow(const SongListRelation& relation);
SongListRelation songListRelationFromRow(const RowReader& row);

RowValues localPlaylistToRow(const LocalPlaylistOrder& order);
LocalPlaylistOrder localPlaylistFromRow(const RowReader& row);

} // namespace vantelo
