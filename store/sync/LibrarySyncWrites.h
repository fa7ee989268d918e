#pragma once

#include "model/records/Song.h"
#include "store/db/LibraryQueries.h"

#include <QCoroTask>

namespace vantelo {

// The song write of a library synchronisation.
class LibrarySyncWrites : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    // Stores the folders of the songs' paths, the songs (replacing earlier
    // rows) and an empty local state for every song that has none, in one
    // transaction. Local state already stored (cached file, saved lyrics,
    // lyric offset, queue order, play progress) is never overwritten: a
    // server listing knows nothing of it.
    QCoro::Task<> saveSyncedSongs(const QList<SongEntity>& songs);

    // When the song table holds no row at all: drops its plain indexes, so
    // a first sync writes its pages without them, and returns true. The
    // sync has them built again (LibraryDatabase::buildMissingIndexes) when
    // its listing ends, however it ends; a run that never gets there leaves
    // them to the next open.
    QCoro::Task<bool> setSongIndexesAsideWhileEmpty();

    // The same for the song search index (SongSearchIndex::setAsideWhileEmpty):
    // the sync fills it when its listing ends (LibraryDatabase::buildSearchIndex).
    QCoro::Task<bool> setSearchIndexAsideWhileEmpty();
};

} // namespace vantelo
