/*
 * Runs the SQL of the download queue and records finished files in local_song. Each public method
 * hands a lambda to database().run and returns its result as a coroutine task; the helpers above
 * them do the SQL that several methods share. The lambdas capture their arguments by value, so
 * they don't depend on the caller's references staying valid until the job runs.
 */
#include "store/download/DownloadTaskTable.h"

#include "store/db/LibraryScope.h"
#include "store/db/QueryRows.h"
#include "store/db/RowWrites.h"

namespace vantelo {

using namespace QueryRows;

namespace {

qint64 index(DownloadStatus status) { return qint64(status); }

// With an id the row is changed whatever its status, and fromA and fromB play no part. Without
// one, the rows in either of those two statuses change. The result is the number of rows affected,
// so 0 for an unknown id.
int setStatus(QSqlDatabase& db, DownloadStatus status, const std::optional<QString>& id, DownloadStatus fromA,
              DownloadStatus fromB)
{
    if (id) {
        return SqlStatement(db, QStringLiteral("UPDATE download_task SET download_status = ? WHERE _id = ?"))
            .exec({index(status), *id})
            .rowsAffected();
    }
    return SqlStatement(db, QStringLiteral("UPDATE download_task SET download_status = ? WHERE download_status in (?, ?)"))
        .exec({index(status), index(fromA), index(fromB)})
        .rowsAffected();
}

void writeDownloadedFile(QSqlDatabase& db, const QString& rowKey, const DownloadedFile& file)
{
    // One statement covers a new song and a known one. On a conflict the path is replaced, while
    // coalesce keeps the stored lyrics when the new ones are null; columns not named here are left
    // as they are.
    SqlStatement(db, QStringLiteral("INSERT INTO local_song (_id, cached_file_path, saved_lyrics) VALUES (?, ?, ?) "
                                    "ON CONFLICT(_id) DO UPDATE SET cached_file_path = excluded.cached_file_path, "
                                    "saved_lyrics = coalesce(excluded.saved_lyrics, local_song.saved_lyrics)"))
        .exec({rowKey, file.path, file.savedLyrics ? QVariant(*file.savedLyrics) : QVariant()});
}

qint64 countTasks(QSqlDatabase& db)
{
    return SqlStatement(db, QStringLiteral("SELECT COUNT(*) FROM download_task")).exec().singleInt();
}

} // namespace

QCoro::Task<int> DownloadTaskTable::addDownloadTasks(const QList<DownloadTask>& tasks)
{
    return database().run([tasks](QSqlDatabase& db) {
        return insertAll(db, QStringLiteral("download_task"), tasks, downloadTaskToRow, ConflictRule::ignore);
    });
}

QCoro::Task<QList<DownloadTask>> DownloadTaskTable::queryAllDownloadTasks()
{
    return database().run([](QSqlDatabase& db) {
        // Statuses sort by number: pending (0), downloading (1), paused (2), failed (3), completed
        // (4).
        SqlStatement query(db, QStringLiteral("SELECT * FROM download_task ORDER BY download_status, create_time"));
        query.exec();
        return all(query, downloadTaskFromRow);
    });
}

QCoro::Task<std::optional<DownloadTask>> DownloadTaskTable::queryNextDownloadTask()
{
    return database().run([](QSqlDatabase& db) {
        // Status sorts before time, so a pending task created at 200 is taken before a downloading
        // one created at 100. Rows left as downloading get their turn once no pending row remains.
        SqlStatement query(db, QStringLiteral("SELECT * FROM download_task WHERE download_status in (?, ?) ORDER BY "
                                              "download_status, create_time LIMIT 1"));
        query.exec({index(DownloadStatus::pending), index(DownloadStatus::downloading)});
        return first(query, downloadTaskFromRow);
    });
}

QCoro::Task<qint64> DownloadTaskTable::countDownloadTasks()
{
    return database().run([](QSqlDatabase& db) { return countTasks(db); });
}

QCoro::Task<bool> DownloadTaskTable::updateDownloadTask(const DownloadTask& task)
{
    return database().run([task](QSqlDatabase& db) {
        // A task deleted in the meantime matches no row and gives false.
        return updateRows(db, QStringLiteral("download_task"), downloadTaskToRow(task), QStringLiteral("_id = ?"), {task.id})
               > 0;
    });
}

QCoro::Task<bool> DownloadTaskTable::deleteDownloadTask(const QString& id)
{
    return database().run([id](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("DELETE FROM download_task WHERE _id = ?")).exec({id}).rowsAffected() > 0;
    });
}

QCoro::Task<> DownloadTaskTable::recordDownloadedFile(const QString& rowKey, const QString& path,
                                                     const std::optional<QString>& savedLyrics)
{
    return database().run(
        [rowKey, file = DownloadedFile{path, savedLyrics}](QSqlDatabase& db) { writeDownloadedFile(db, rowKey, file); });
}

QCoro::Task<qint64> DownloadTaskTable::finishDownloadTask(const QString& id, const std::optional<DownloadedFile>& file)
{
    return database().run([id, file](QSqlDatabase& db) {
        // The file record and the deletion are committed together, so no other connection sees the
        // task gone while its file is still unrecorded.
        SqlTransaction transaction(db);
        if (file)
            writeDownloadedFile(db, id, *file);
        SqlStatement(db, QStringLiteral("DELETE FROM download_task WHERE _id = ?")).exec({id});
        // Counted after the deletion, so the ended task is not included: with three rows before,
        // the result is 2. Tasks of every status count, paused and failed ones too.
        const qint64 left = countTasks(db);
        transaction.commit();
        return left;
    });
}

QCoro::Task<int> DownloadTaskTable::pauseDownloadTasks(const std::optional<QString>& id)
{
    return database().run([id](QSqlDatabase& db) {
        // Without an id, statuses 0 and 1 become 2; failed and completed rows stay as they are.
        return setStatus(db, DownloadStatus::paused, id, DownloadStatus::pending, DownloadStatus::downloading);
    });
}

QCoro::Task<int> DownloadTaskTable::resumeDownloadTasks(const std::optional<QString>& id)
{
    return database().run([id](QSqlDatabase& db) {
        // Without an id, statuses 2 and 3 become 0, which makes the rows eligible for
        // queryNextDownloadTask again.
        return setStatus(db, DownloadStatus::pending, id, DownloadStatus::paused, DownloadStatus::failed);
    });
}

QCoro::Task<int> DownloadTaskTable::deleteDownloadTasksOfServer(const QString& serverId,
                                                               const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments;
        // The condition fills `arguments` while building its text, so it has to run before exec
        // binds them.
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        // Tasks are found through the song table. Call this while the server's songs are still
        // there, since a task whose song row is gone matches nothing.
        return SqlStatement(db, QStringLiteral("DELETE FROM download_task WHERE _id in (SELECT _id FROM song WHERE ")
                                    + scope + QLatin1Char(')'))
            .exec(arguments)
            .rowsAffected();
    });
}

} // namespace vantelo
