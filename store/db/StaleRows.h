#pragma once

#include "store/db/LibraryQueries.h"

#include <QCoroTask>

namespace vantelo {

// The tables a library synchronisation writes and sweeps afterwards.
enum class SyncedTable { song, album, artist, songList };

// The sweep after a synchronisation run: deletes the rows of the server and
// section that the run did not write (their sync id is none or another run's).
class StaleRows : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    QCoro::Task<int> deleteStaleRows(SyncedTable table, const QString& syncId, const QString& serverId,
                                     const QString& sectionId);
    // The last sweep of a run that reached its natural end: the same, and
    // the run noted finished (SyncRunState) in the same transaction, so the
    // note is never on disk without the sweep.
    QCoro::Task<int> deleteStaleRowsEndingRun(SyncedTable table, const QString& syncId, const QString& serverId,
                                              const QString& sectionId);
    // Deletes the folders of the server and section that hold no song of it,
    // directly or below them (after the songs were swept).
    QCoro::Task<int> deleteEmptyFolders(const QString& serverId, const QString& sectionId);
};

} // namespace vantelo
