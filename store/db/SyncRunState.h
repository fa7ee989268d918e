#pragma once

#include "store/db/LibraryQueries.h"

#include <QCoroTask>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo {

// Whether the last full synchronisation run of a server section reached its
// natural end, kept in "sync_state". A run notes its start before it writes
// anything and its end in the transaction of its last sweep, so a run cut by
// a failure, a cancellation or the process dying stays unfinished on disk and
// the next run knows to copy the section again.
class SyncRunState : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    // The table, for the schema step that adds it (kept when it is there).
    static QStringList createStatements();

    // True or false for the last run of the section; none when no run was
    // noted (a file older than the table, or a section never copied).
    QCoro::Task<std::optional<bool>> lastRunFinished(const QString& serverId, const QString& sectionId);
    // Notes a run of the section begun and not finished.
    QCoro::Task<> noteRunStarted(const QString& serverId, const QString& sectionId);
    // Notes the run of the section finished, inside the caller's transaction.
    static void noteRunFinished(QSqlDatabase& db, const QString& serverId, const QString& sectionId);
};

} // namespace vantelo
