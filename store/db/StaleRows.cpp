/*
 * Removes what a synchronisation run left behind in one server's section: rows that carry no sync
 * id or another run's, and folders without songs. Each method hands its work to database().run as
 * one lambda and gives back the number of rows deleted. Both row sweeps share
 * deleteRowsOfOtherRuns; the folder sweep instead reads the folder tree into memory and decides
 * there what to delete.
 */
#include "store/db/StaleRows.h"

#include "store/db/LibraryScope.h"
#include "store/db/SqlStatement.h"
#include "store/db/SyncRunState.h"

#include <QHash>
#include <QSet>

namespace vantelo {

namespace {

// The name becomes part of the SQL text, where no placeholder can stand for a table, so it comes
// from this fixed set.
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

int deleteRowsOfOtherRuns(QSqlDatabase& db, SyncedTable table, const QString& syncId, const QString& serverId,
                          const QString& sectionId)
{
    // The sync id goes first because its placeholder precedes those of the scope in the statement.
    QVariantList arguments{syncId};
    const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
    // In SQL a comparison with NULL is never true, so rows without a sync id need their own test.
    // For run "b", rows with "a" or NULL go and rows with "b" stay.
    return SqlStatement(db, QStringLiteral("DELETE FROM ") + tableName(table)
                                + QStringLiteral(" WHERE (sync_id is null or sync_id != ?) and ") + scope)
        .exec(arguments)
        .rowsAffected();
}

} // namespace

QCoro::Task<int> StaleRows::deleteStaleRows(SyncedTable table, const QString& syncId, const QString& serverId,
                                            const QString& sectionId)
{
    // The lambda copies its arguments, since the caller's references may be gone by the time it
    // runs.
    return database().run(
        [=](QSqlDatabase& db) { return deleteRowsOfOtherRuns(db, table, syncId, serverId, sectionId); });
}

QCoro::Task<int> StaleRows::deleteStaleRowsEndingRun(SyncedTable table, const QString& syncId, const QString& serverId,
                                                     const QString& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        const int deleted = deleteRowsOfOtherRuns(db, table, syncId, serverId, sectionId);
        SyncRunState::noteRunFinished(db, serverId, sectionId);
        transaction.commit();
        return deleted;
    });
}

QCoro::Task<int> StaleRows::deleteEmptyFolders(const QString& serverId, const QString& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        // Maps each folder to its parent. A NULL parent reads as an empty string, which ends the
        // climb below.
        QHash<QString, QString> parents;
        QVariantList arguments;
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        SqlStatement folders(db, QStringLiteral("SELECT _id, parent_id FROM folder WHERE ") + scope);
        folders.exec(arguments);
        while (folders.next())
            parents.insert(folders.query().value(0).toString(), folders.query().value(1).toString());
        // A folder stays when a song lies in it or in a folder below it.
        QSet<QString> used;
        SqlStatement songFolders(db, QStringLiteral("SELECT DISTINCT folder_id FROM song WHERE ") + scope
                                         + QStringLiteral(" and folder_id is not null"));
        songFolders.exec(arguments);
        while (songFolders.next()) {
            QString folder = songFolders.query().value(0).toString();
            // Climbs from a song's folder to the root and stops early at a marked folder, whose
            // ancestors are marked already; this also ends a loop of parents. With 2 and 4 under
            // 1, and 3 under 2, a song in 3 marks 3, 2 and 1, so only 4 is deleted.
            while (!folder.isEmpty() && !used.contains(folder)) {
                used.insert(folder);
                // A parent outside the map gives an empty string, so the climb ends there.
                folder = parents.value(folder);
            }
        }
        SqlStatement remove(db, QStringLiteral("DELETE FROM folder WHERE _id = ?"));
        int removed = 0;
        for (auto folder = parents.cbegin(); folder != parents.cend(); ++folder) {
            if (!used.contains(folder.key())) {
                remove.exec({folder.key()});
                ++removed;
            }
        }
        transaction.commit();
        return removed;
    });
}

} // namespace vantelo
