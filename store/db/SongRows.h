#pragma once

#include "model/records/Song.h"
#include "store/db/RowEncoding.h"

namespace vantelo {

// The 42 columns of table song, in table order.
const QStringList& songColumns();
// The song row as the library writes it: the 42 columns, then the case-folded
// search copies of title, album, artist and album_artist.
RowValues songToRow(const SongEntity& song);
// songToRow plus "cached_file_path" and "recommend_date" of the song's local
// state (NULL without one).
RowValues songRowWithLocalState(const SongEntity& song);

// A song from one row of the joined select (or of table song alone). Throws
// RowTypeError when a required column is missing or of another type. The
// local state is read from the same row and carries the song's key; the sort
// keys are computed again rather than read.
SongEntity songFromRow(const RowReader& row);

// The seven local_song columns, in table order.
const QStringList& localSongTableColumns();
RowValues localSongToRow(const LocalSong& localSong);
// "_id" is required; the other columns read as none when absent or NULL.
LocalSong localSongFromRow(const RowReader& row);

// alias + "." + each of cached_file_path, recommend_date, last_queue_order,
// lyric_offset, saved_lyrics, joined with "," (no play progress).
QString localSongColumns(const QString& alias);
// "select a.*, b.cached_file_path,… from song a left join local_song b on a._id = b._id";
// with `songTable` "song a not indexed" or the like in place of "song a".
QString joinedSongSelect();
QString joinedSongSelect(const QString& songTable);

// False when the song's local state names a cached file that exists.
bool isSongMissingLocally(const SongEntity& song);

} // namespace vantelo
