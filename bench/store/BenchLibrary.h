#pragma once

#include "model/records/Song.h"

#include <QList>

namespace vantelo {

class LibraryDatabase;

namespace bench {

// A library of `count` songs of one server ("server-1", navidrome): one
// artist per 50 songs, two albums per 25 songs (2,000 artists and 8,000
// albums at 100,000), one song in twenty starred, every song with local state
// (one in fifty cached).
QList<SongEntity> makeSongs(int count);
// Songs `first` to `first + count - 1` of makeSongs(total), made alone.
QList<SongEntity> makeSongs(int first, int count, int total);
int albumCountOf(int songCount);
int artistCountOf(int songCount);
// The benchmark library's songs (`benchSongCount()` of them), made once.
const QList<SongEntity>& benchSongs();
// A library database holding the benchmark songs, built once.
LibraryDatabase& fullLibrary();

} // namespace bench
} // namespace vantelo
