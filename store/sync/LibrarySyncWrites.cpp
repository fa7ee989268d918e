#include "store/sync/LibrarySyncWrites.h"

#include "store/db/FolderQueries.h"
#include "store/db/RowWrites.h"
#include "store/db/SongRows.h"
#include "store/db/SqlStatement.h"

namespace vantelo {

QCoro::Task<qint64> LibrarySyncWrites::countLocalSongs(const QString& serverId, const QString& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("select count(*) a from song where server_id = ? and section_id = ?"))
            .exec({serverId, sectionId})
            .singleInt();
    });
}

QCoro::Task<int> LibrarySyncWrites::deleteSongsOfServer(const QString& serverId,
                                                        const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QString text = QStringLiteral("delete from song where server_id = ? ");
        QVariantList arguments{serverId};
        if (sectionId) {
            text += QStringLiteral("and section_id = ?");
            arguments.append(*sectionId);
        }
        return SqlStatement(db, text).exec(arguments).rowsAffected();
    });
}

QCoro::Task<> LibrarySyncWrites::saveSyncedSongs(const QList<SongEntity>& songs)
{
    return database().run([songs](QSqlDatabase& db) {
        if (songs.isEmpty())
            return;
        QList<SongEntity> stored = songs;
        SqlTransaction transaction(db);
        writeFoldersOfSongs(db, stored);
        insertEach(db, QStringLiteral("song"), stored, songToRow, ConflictRule::replace);
        SqlStatement addLocalState(db, QStringLiteral("INSERT OR IGNORE INTO local_song (_id) VALUES (?)"));
        for (const SongEntity& song : stored)
            addLocalState.exec({song.rowId});
        transaction.commit();
    });
}

} // namespace vantelo
