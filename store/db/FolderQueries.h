#pragma once

#include "model/lists/ListFilter.h"
#include "model/records/Song.h"
#include "store/db/FolderRows.h"
#include "store/db/LibraryQueries.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

// The folders of a song's path, root first: "C:\Music\Pop\a.mp3" gives the
// folders /, /C:, /C:/Music and /C:/Music/Pop, each the parent of the next.
// Backslashes count as "/"; a song without a path lies in the root "/".
QList<FolderRecord> foldersOfSongPath(const SongEntity& song);

// Songs grouped by the folder that holds their file ("\" read as "/"), in the
// order the folders first appear; songs without a path are left out.
struct FolderGroup {
    QString folderPath;
    QList<SongEntity> songs;
};
QList<FolderGroup> folderGroupsOfSongs(const QList<SongEntity>& songs);

// The rows of the folders of every song's path, each folder once, and each
// song's `folderId` set; reads nothing, so any thread may make them.
QList<RowValues> folderRowsOfSongs(QList<SongEntity>& songs);

// Stores the folders of every song's path (existing rows stay unchanged) and
// sets each song's `folderId`; runs inside the caller's job and transaction.
void writeFoldersOfSongs(QSqlDatabase& db, QList<SongEntity>& songs);

// The folder tree derived from the songs' paths (table folder).
class FolderQueries : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    // Inserts the folder unless a row with its key exists (which stays unchanged).
    QCoro::Task<qint64> saveFolder(const FolderRecord& folder);
    // Stores the folders of every song's path in one transaction (existing
    // folders stay unchanged) and returns the songs with `folderId` set to
    // their own folder; the songs themselves are not written.
    QCoro::Task<QList<SongEntity>> saveFoldersOfSongs(const QList<SongEntity>& songs);
    QCoro::Task<int> deleteFoldersOfServer(const QString& serverId, const std::optional<QString>& sectionId);
    QCoro::Task<std::optional<FolderRecord>> queryFolderById(const QString& folderId);
    // The children of the folder named by a `folder` filter (or the roots
    // without one), by name; a `keyword` filter (the last one) narrows the
    // children to names containing it (any case).
    QCoro::Task<QList<FolderRecord>> queryFolders(const ListFilters& filters);
};

} // namespace vantelo
