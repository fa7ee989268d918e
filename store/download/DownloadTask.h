#pragma once

#include "core/settings/AudioQuality.h"
#include "store/db/RowEncoding.h"

#include <QDateTime>
#include <QString>

namespace vantelo {

// Where a download stands, stored by index. "downloading" exists only in
// memory and on the event bus; the rows hold the others.
enum class DownloadStatus { pending = 0, downloading = 1, paused = 2, failed = 3, completed = 4 };

// One song to download (a row of table download_task).
struct DownloadTask {
    QString id;     // the song's row key
    QString title;  // file name without extension
    AudioQuality quality = AudioQuality::standard;
    QString downloadUrl;  // empty until the transfer starts
    QString suffix;       // file extension without the dot
    QDateTime createTime;
    qint64 downloadedBytes = 0;
    qint64 totalBytes = 0;  // -1 when the server sends no length
    DownloadStatus status = DownloadStatus::pending;

    bool operator==(const DownloadTask&) const = default;
    // Log form; the address is left out, it carries the server's credentials.
    QString toString() const;
};

// All nine columns; quality and status by index, the creation time in
// milliseconds since the epoch.
RowValues downloadTaskToRow(const DownloadTask& task);
// Throws RowTypeError for a missing or mistyped column or an index out of range.
DownloadTask downloadTaskFromRow(const RowReader& row);

} // namespace vantelo
