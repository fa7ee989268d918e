#pragma once

#include "core/async/WeakRef.h"
#include "model/records/Artist.h"
#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>

namespace vantelo {

class ServerRegistry;

// Every song of the artist (by its item id) of the current server, best
// rated first; none without a current server.
QCoro::Task<QList<SongEntity>> artistSongsByRating(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                   Artist artist);

// The artist's songs that lie outside its usual folder depth
// (findUnorganizedSongs), picked out on a worker thread.
QCoro::Task<QList<SongEntity>> loadUnorganizedSongs(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                    Artist artist);

} // namespace vantelo
