#include "store/sync/LibrarySyncWrites.h"

#include "store/db/FolderQueries.h"
#include "store/db/MissingIndexes.h"
#include "store/db/RowWrites.h"
#include "store/db/SongRows.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqliteBatchStatement.h"
#include "store/db/SqlStatement.h"

namespace vantelo {

QCoro::Task<> LibrarySyncWrites::saveSyncedSongs(const QList<SongEntity>& songs)
{
    return database().run([songs](QSqlDatabase& db) {
        if (songs.isEmpty())
            return;
        QList<SongEntity> stored = songs;
        const MemoryTempStore journals(db);
        SqlTransaction transaction(db);
        writeFoldersOfSongs(db, stored);
        insertEach(db, QStringLiteral("song"), stored, songToRow, ConflictRule::replace);
        SqliteBatchStatement addLocalState(db, QStringLiteral("INSERT OR IGNORE INTO local_song (_id) VALUES (?)"));
        for (const SongEntity& song : stored)
            addLocalState.exec({song.rowId});
        SongSearchIndex::catchUp(db);
        transaction.commit();
    });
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
