#pragma once

#include "model/records/Song.h"
#include "store/db/LibraryQueries.h"
#include "store/db/RowEncoding.h"
#include "store/db/SqliteBatchStatement.h"

#include <QCoroTask>
#include <vector>

namespace vantelo {

// The number of rows of one batch that go to one server section.
struct SectionRows {
    QString serverId;
    QString sectionId;
    qint64 rows = 0;
};

// One batch of synchronised songs as rows, made and encoded before the
// database thread sees them: the folders of the songs' paths (each once), the
// song rows (with their folder), the songs' keys (for their local state) and
// how many rows each section gets.
struct SyncedSongRows {
    EncodedRows folders;
    EncodedRows songs;
    EncodedRows rowIds;
    QList<SectionRows> sections;
};

// The rows `LibrarySyncWrites::saveSyncedSongs` writes for `songs`; reads
// nothing, so any thread may make them.
SyncedSongRows syncedSongRows(QList<SongEntity> songs);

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
    // The same with the rows made already (`syncedSongRows`), so the
    // database thread only writes them. Several batches (the pages of one
    // listing step) go in one transaction, in order, without being joined
    // into one first: a folder of two batches is written twice, the second
    // write ignored as for a folder already stored.
    QCoro::Task<> saveSyncedRows(std::vector<SyncedSongRows> batches);

    // When the song table holds no row at all: drops its plain indexes, so
    // a first sync writes its pages without them, and returns true. The
    // sync has them built again (LibraryDatabase::buildMissingIndexes) when
    // its listing ends, however it ends; a run that never gets there leaves
    // them to the next open.
    QCoro::Task<bool> setSongIndexesAsideWhileEmpty();

    // The same for the song search index (SongSearchIndex::setAsideWhileEmpty):
    // the sync fills it in steps behind its page writes and the rest when its
    // listing ends (LibraryDatabase::stepSearchIndex, buildSearchIndex).
    QCoro::Task<bool> setSearchIndexAsideWhileEmpty();
};

} // namespace vantelo
