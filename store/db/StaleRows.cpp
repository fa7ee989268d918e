#include "store/db/StaleRows.h"

#include "store/db/SqlStatement.h"

namespace vantelo {

namespace {

QString tableName(SyncedTable table)
{
    switch (table) {
    case SyncedTable::song:
        return QStringLiteral("song");
    case SyncedTable::album:
        return QStringLiteral("album");
    case SyncedTable::artist:
        return QStringLiteral("artist");
    case SyncedTable::songList:
        return QStringLiteral("song_list");
    }
    return {};
}

} // namespace

QCoro::Task<int> StaleRows::deleteStaleRows(SyncedTable table, const QString& syncId, const QString& serverId,
                                            const QString& sectionId)
{
    const QString name = tableName(table);
    return database().run([=](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("DELETE FROM ") + name
                                    + QStringLiteral(" WHERE (sync_id is null or sync_id != ?) and server_id = ? and "
                                                     "section_id = ?"))
            .exec({syncId, serverId, sectionId})
            .rowsAffected();
    });
}

} // namespace vantelo
