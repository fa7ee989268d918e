/*
 * Converts a download task to its nine-column row and back, and prints it for the log. Writing
 * stores both enums as plain numbers and the creation time as milliseconds; reading undoes this
 * and range-checks the numbers first. The column names are spelled out once in each direction and
 * must stay the same in both.
 */
#include "store/download/DownloadTask.h"

#include "core/bloc/TextForm.h"
#include "core/text/DateFormat.h"
#include "store/db/DatabaseError.h"

namespace vantelo {

namespace {

// `last` is the highest index allowed, itself included: with last = 4, index 4 is cast, while 5
// and -1 throw before the cast. The column name only serves the message.
template<typename Enum>
Enum enumFromIndex(qint64 index, qint64 last, const char* column)
{
    if (index < 0 || index > last)
        throw RowTypeError(QStringLiteral("Column \"%1\" holds no known value: %2").arg(QLatin1String(column)).arg(index));
    return static_cast<Enum>(index);
}

} // namespace

RowValues downloadTaskToRow(const DownloadTask& task)
{
    static const QStringList columns = {"_id",         "title",       "quality",          "download_url",   "suffix",
                                        "create_time", "downloaded_bytes", "total_bytes", "download_status"};
    // Values pair with the column names by position, so a new column goes at the same place in
    // both lists.
    return {columns,
            {task.id, task.title, qint64(task.quality), task.downloadUrl, task.suffix, task.createTime.toMSecsSinceEpoch(),
             task.downloadedBytes, task.totalBytes, qint64(task.status)}};
}

DownloadTask downloadTaskFromRow(const RowReader& row)
{
    DownloadTask task;
    task.id = row.requiredText(QStringLiteral("_id"));
    task.title = row.requiredText(QStringLiteral("title"));
    // The bound is written by hand and has to follow the enum when it gains a value.
    task.quality = enumFromIndex<AudioQuality>(row.requiredInt(QStringLiteral("quality")), 5, "quality");
    task.downloadUrl = row.requiredText(QStringLiteral("download_url"));
    task.suffix = row.requiredText(QStringLiteral("suffix"));
    task.createTime = dateTimeFromMillis(row.requiredInt(QStringLiteral("create_time")));
    task.downloadedBytes = row.requiredInt(QStringLiteral("downloaded_bytes"));
    task.totalBytes = row.requiredInt(QStringLiteral("total_bytes"));
    task.status = enumFromIndex<DownloadStatus>(row.requiredInt(QStringLiteral("download_status")), 4, "download_status");
    return task;
}

QString DownloadTask::toString() const
{
    return TextForm(QStringLiteral("DownloadTask"))
        .field(u"id", id)
        .field(u"title", title)
        .field(u"quality", qint64(quality))
        .field(u"suffix", suffix)
        .field(u"downloadedBytes", downloadedBytes)
        .field(u"totalBytes", totalBytes)
        .field(u"status", qint64(status));
}

} // namespace vantelo
