#pragma once

#include <QString>
#include <QStringList>

namespace vantelo::LibrarySchema {

// The library's SQLite user version. Files of version 25 hold the tables below;
// version 26 keys albums and playlists by server-qualified row keys, adds the
// case-folded search columns and the list indexes (SchemaUpgrade.h); version
// 27 adds the indexes of songs by artist id (SongArtistIndexes.h), 28 the song
// search index (SongSearchIndex.h), 29 makes the list indexes cover the
// filtered columns (SongListIndexes.h), 30 adds the search index of single
// characters and pairs and fills both search indexes anew, 31 the counts of
// characters per section (SongSearchIndex.h), 32 the songs' index by server
// and time, 33 the kept number of songs per section (SongScopeCounts.h), 34
// makes both search indexes anew without per-song column sizes, 35 makes the
// star-date list index anew without its sort column repeated, 36 adds the
// table telling whether each section's last sync ran to its end
// (SyncRunState.h).
inline constexpr int kBaseVersion = 25;
inline constexpr int kCurrentVersion = 38;

inline const QString kFileName = QStringLiteral("vantelo.db");

// Table definitions in their version-25 form, one CREATE statement each.
QString songTable();
QString localSongTable();
QString songListTable();
QString songListRelationTable();
QString albumTable();
QString artistTable();
QString downloadTaskTable();
QString folderTable();
QString localPlaylistTable();

// The four unique indexes: (server_id, item_id) of song, song_list, album, artist.
QString songUniqueIndex();
QString songListUniqueIndex();
QString albumUniqueIndex();
QString artistUniqueIndex();

// Every statement that creates a version-25 file, in creation order.
QStringList createStatements();

} // namespace vantelo::LibrarySchema
