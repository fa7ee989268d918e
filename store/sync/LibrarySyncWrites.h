#pragma once

#include "server/models/Song.h"
#include "store/db/LibraryQueries.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

// The reads and writes of a library synchronisation that the list queries do
// not offer.
class LibrarySyncWrites : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    // The songs stored for one server section.
    QCoro::Task<qint64> countLocalSongs(const QString& serverId, const QString& sectionId);
    // Deletes the server's songs (of one section when given); their local
    // state stays, keyed by row key, for the songs' return.
    QCoro::Task<int> deleteSongsOfServer(const QString& serverId, const std::optional<QString>& sectionId);
    // Stores the folders of the songs' paths, the songs (replacing earlier
    // rows) and an empty local state for every song that has none, in one
    // transaction. Local state already stored (cached file, saved lyrics,
    // lyric offset, queue order, play progress) is never overwritten: a
    // server listing knows nothing of it.
    QCoro::Task<> saveSyncedSongs(const QList<SongEntity>& songs);
};

} // namespace vantelo
