#pragma once

#include "model/records/Song.h"

#include <QList>

namespace vantelo {

class LibraryDatabase;

namespace bench {

// A library of `count` songs of one server ("server-1", navidrome): 2,000
// artists, 8,000 albums, one song in twenty starred, every song with local
// state (one in fifty cached).
QList<SongEntity> makeSongs(int count);
// The 100,000 songs, made once.
const QList<SongEntity>& songs100k();
// A library database holding the 100,000 songs, built once.
LibraryDatabase& fullLibrary();

} // namespace bench
} // namespace vantelo
