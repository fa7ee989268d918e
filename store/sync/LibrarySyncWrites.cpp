#include "store/sync/LibrarySyncWrites.h"

#include "store/db/FolderQueries.h"
#include "store/db/MissingIndexes.h"
#include "store/db/RowWrites.h"
#include "store/db/SongRows.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqliteBatchStatement.h"
#include "store/db/SqlStatement.h"

namespace vantelo {

namespace {

void writeSyncedRows(QSqlDatabase& db, const SyncedSongRows& rows)
{
    if (rows.songs.isEmpty())
        return;
    const MemoryTempStore journals(db);
    SqlTransaction transaction(db);
    insertRows(db, QStringLiteral("folder"), rows.folders, ConflictRule::ignore);
    insertRows(db, QStringLiteral("song"), rows.songs, ConflictRule::replace);
    static const QStringList localColumns{QStringLiteral("_id")};
    insertEach(db, QStringLiteral("local_song"), rows.rowIds,
               [](const QString& rowId) { return RowValues{localColumns, {rowId}}; }, ConflictRule::ignore);
    SongSearchIndex::catchUp(db);
    transaction.commit();
}

} // namespace

SyncedSongRows syncedSongRows(QList<SongEntity> songs)
{
    SyncedSongRows rows;
    rows.folders = folderRowsOfSongs(songs);
    rows.songs.reserve(songs.size());
    rows.rowIds.reserve(songs.size());
    for (const SongEntity& song : std::as_const(songs)) {
        rows.songs.append(songToRow(song));
        rows.rowIds.append(song.rowId);
    }
    return rows;
}

void appendSyncedRows(SyncedSongRows& rows, SyncedSongRows more)
{
    if (rows.songs.isEmpty() && rows.folders.isEmpty()) {
        rows = std::move(more);
        return;
    }
    rows.folders.append(std::move(more.folders));
    rows.songs.append(std::move(more.songs));
    rows.rowIds.append(std::move(more.rowIds));
}

QCoro::Task<> LibrarySyncWrites::saveSyncedSongs(const QList<SongEntity>& songs)
{
    return database().run([songs](QSqlDatabase& db) { writeSyncedRows(db, syncedSongRows(songs)); });
}

QCoro::Task<> LibrarySyncWrites::saveSyncedRows(SyncedSongRows rows)
{
    return database().run([rows = std::move(rows)](QSqlDatabase& db) mutable {
        // Freed here rather than by the main loop, which may await several
        // queued writes at once.
        const SyncedSongRows written = std::move(rows);
        writeSyncedRows(db, written);
    });
}

QCoro::Task<bool> LibrarySyncWrites::setSongIndexesAsideWhileEmpty()
{
    LibraryDatabase& library = database();
    // The open's index build runs on a connection of its own: it must be
    // over first, or it would build the indexes again while pages are written.
    QCoro::Task<> opened = library.buildMissingIndexes();
    co_await std::move(opened);
    QCoro::Task<bool> settingAside = library.run([](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        if (SqlStatement(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM song)")).exec().singleInt())
            return false;
        const bool dropped = !MissingIndexes::dropPlain(db, QStringLiteral("song")).isEmpty();
        transaction.commit();
        return dropped;
    });
    co_return co_await std::move(settingAside);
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
