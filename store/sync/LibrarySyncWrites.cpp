#include "store/sync/LibrarySyncWrites.h"

#include "store/db/FolderQueries.h"
#include "store/db/FolderRows.h"
#include "store/db/MissingIndexes.h"
#include "store/db/RowWrites.h"
#include "store/db/SongRows.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqliteBatchStatement.h"
#include "store/db/SqlStatement.h"

#include <QSet>

namespace vantelo {

namespace {

void writeSyncedRows(QSqlDatabase& db, const SyncedSongRows& rows)
{
    if (rows.songs.isEmpty())
        return;
    const MemoryTempStore journals(db);
    SqlTransaction transaction(db);
    const auto asIs = [](const RowValues& row) { return row; };
    insertEach(db, QStringLiteral("folder"), rows.folders, asIs, ConflictRule::ignore);
    insertEach(db, QStringLiteral("song"), rows.songs, asIs, ConflictRule::replace);
    SqliteBatchStatement addLocalState(db, QStringLiteral("INSERT OR IGNORE INTO local_song (_id) VALUES (?)"));
    for (const QString& rowId : rows.rowIds)
        addLocalState.exec({rowId});
    SongSearchIndex::catchUp(db);
    transaction.commit();
}

} // namespace

SyncedSongRows syncedSongRows(const QList<SongEntity>& songs)
{
    SyncedSongRows rows;
    rows.songs.reserve(songs.size());
    rows.rowIds.reserve(songs.size());
    QSet<QString> folders;
    for (SongEntity song : songs) {
        const QList<FolderRecord> path = foldersOfSongPath(song);
        for (const FolderRecord& folder : path) {
            if (!folders.contains(*folder.id)) {
                folders.insert(*folder.id);
                rows.folders.append(folderRowFields(folder));
            }
        }
        song.folderId = path.last().id;
        rows.songs.append(songToRow(song));
        rows.rowIds.append(song.rowId);
    }
    return rows;
}

QCoro::Task<> LibrarySyncWrites::saveSyncedSongs(const QList<SongEntity>& songs)
{
    return database().run([songs](QSqlDatabase& db) { writeSyncedRows(db, syncedSongRows(songs)); });
}

QCoro::Task<> LibrarySyncWrites::saveSyncedRows(SyncedSongRows rows)
{
    return database().run([rows = std::move(rows)](QSqlDatabase& db) { writeSyncedRows(db, rows); });
}

QCoro::Task<bool> LibrarySyncWrites::setSongIndexesAsideWhileEmpty()
{
    return database().run([](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        if (SqlStatement(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM song)")).exec().singleInt())
            return false;
        const bool dropped = !MissingIndexes::dropPlain(db, QStringLiteral("song")).isEmpty();
        transaction.commit();
        return dropped;
    });
}

QCoro::Task<bool> LibrarySyncWrites::setSearchIndexAsideWhileEmpty()
{
    return database().run([](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        const bool aside = SongSearchIndex::setAsideWhileEmpty(db);
        transaction.commit();
        return aside;
    });
}

} // namespace vantelo
