#pragma once

#include "store/db/LibraryQueries.h"
#include "store/download/DownloadTask.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

// A downloaded song's file and the lyrics fetched for it, if any.
struct DownloadedFile {
    QString path;
    std::optional<QString> savedLyrics;
};

// The download queue's rows (table download_task).
class DownloadTaskTable : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    // Inserts the tasks in one transaction; a song already queued keeps its
    // row. Returns the number of tasks given.
    QCoro::Task<int> addDownloadTasks(const QList<DownloadTask>& tasks);
    // Every task, by status then creation time.
    QCoro::Task<QList<DownloadTask>> queryAllDownloadTasks();
    // The oldest pending task, else the oldest left as downloading.
    QCoro::Task<std::optional<DownloadTask>> queryNextDownloadTask();
    QCoro::Task<qint64> countDownloadTasks();
    // Rewrites the task's row; true when a row changed.
    QCoro::Task<bool> updateDownloadTask(const DownloadTask& task);
    QCoro::Task<bool> deleteDownloadTask(const QString& id);
    // Pauses one task, or without an id every pending and downloading one.
    QCoro::Task<int> pauseDownloadTasks(const std::optional<QString>& id = std::nullopt);
    // Makes one task pending, or without an id every paused and failed one.
    QCoro::Task<int> resumeDownloadTasks(const std::optional<QString>& id = std::nullopt);
    // Deletes the tasks whose songs belong to the server (and section).
    // Records a downloaded song: its local state names the file and, when
    // given, the lyrics fetched for it; the other local columns (play
    // progress, queue order) keep their values.
    QCoro::Task<> recordDownloadedFile(const QString& rowKey, const QString& path,
                                       const std::optional<QString>& savedLyrics);
    // Ends a task in one job: records the file when given (as
    // recordDownloadedFile does), deletes the task's row and returns how many
    // tasks are left. The worker ends every song this way, so one round trip
    // to the database thread does what took three.
    QCoro::Task<qint64> finishDownloadTask(const QString& id, const std::optional<DownloadedFile>& file);
    QCoro::Task<int> deleteDownloadTasksOfServer(const QString& serverId, const std::optional<QString>& sectionId);
};

} // namespace vantelo
