/*
 * Keeps one flag per server section that every run overwrites: the start writes 0 as a database
 * job of its own, the end writes 1 on the connection the caller passes in, and a reader gets
 * nullopt while no row exists.
 */
#include "store/db/SyncRunState.h"

#include "store/db/SqlStatement.h"

namespace vantelo {

namespace {

void noteRun(QSqlDatabase& db, const QString& serverId, const QString& sectionId, bool finished)
{
    // The conflict target needs the primary key over both ids from createStatements; a second run
    // then updates its row instead of failing as a duplicate.
    execSql(db,
            QStringLiteral("INSERT INTO sync_state (server_id, section_id, finished) VALUES (?, ?, ?) "
                           "ON CONFLICT (server_id, section_id) DO UPDATE SET finished = excluded.finished"),
            {serverId, sectionId, finished ? 1 : 0});
}

} // namespace

QStringList SyncRunState::createStatements()
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS sync_state (server_id TEXT NOT NULL, section_id TEXT NOT NULL, "
                           "finished INTEGER NOT NULL, PRIMARY KEY (server_id, section_id))")};
}

QCoro::Task<std::optional<bool>> SyncRunState::lastRunFinished(const QString& serverId, const QString& sectionId)
{
    // Captures copies of both ids, since the job may run after the caller's strings are gone.
    return database().run([=](QSqlDatabase& db) -> std::optional<bool> {
        SqlStatement read(db, QStringLiteral("SELECT finished FROM sync_state WHERE server_id = ? AND section_id = ?"));
        read.exec({serverId, sectionId});
        if (!read.next())
            return std::nullopt;
        return read.query().value(0).toInt() != 0;
    });
}

QCoro::Task<> SyncRunState::noteRunStarted(const QString& serverId, const QString& sectionId)
{
    return database().run([=](QSqlDatabase& db) { noteRun(db, serverId, sectionId, false); });
}

void SyncRunState::noteRunFinished(QSqlDatabase& db, const QString& serverId, const QString& sectionId)
{
    noteRun(db, serverId, sectionId, true);
}

} // namespace vantelo
