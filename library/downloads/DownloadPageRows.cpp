/*
 * Turns a queue row into the text the download page shows. Rows other than the current task's use
 * their own stored status. The current task's row takes status and byte counts from the separate
 * progress copy.
 */
#include "library/downloads/DownloadPageRows.h"

#include "core/text/ByteSize.h"
#include "core/text/Message.h"

namespace vantelo {

namespace {

const Message kPending{"downloadPending", "待下载", "待下載", "Pendiente", "Pending"};
const Message kDownloading{"downloadDownloading", "正在下载", "正在下載", "Descargando", "Downloading"};
const Message kPaused{"downloadPaused", "已暂停", "已暫停", "En pausa", "Paused"};
const Message kFailed{"downloadFailed", "失败", "失敗", "Fallido", "Failed"};
const Message kCompleted{"downloadCompleted", "完成", "完成", "Completado", "Completed"};
const Message kTranscoding{"serverTranscoding", "服务端转码中……", "服務端轉碼中……", "Transcodificando en servidor...",
                           "Server is transcoding..."};

} // namespace

QString downloadTaskStatusLabel(DownloadStatus status)
{
    switch (status) {
    case DownloadStatus::pending: return kPending.text();
    case DownloadStatus::downloading: return kDownloading.text();
    case DownloadStatus::paused: return kPaused.text();
    case DownloadStatus::failed: return kFailed.text();
    case DownloadStatus::completed: return kCompleted.text();
    }
    // Reached only by a value outside the enumerators, which is shown as pending.
    return kPending.text();
}

DownloadTaskRowText downloadTaskRow(int position, const DownloadTask& task,
                                    const std::optional<DownloadTask>& currentTask)
{
    DownloadTaskRowText row{position + 1, task.title, downloadTaskStatusLabel(task.status)};
    if (!currentTask || currentTask->id != task.id)
        return row;
    // Progress events replace the current task but leave the list as it is, so the status in
    // `task` may be older than this one.
    const DownloadTask& current = *currentTask;
    const QString label = downloadTaskStatusLabel(current.status);
    // Zero is tested first, which keeps it out of the division below. A negative total means the
    // length is not known. With 1 of 3 bytes received the last branch gives "33.33%"; the casts to
    // double matter, as integer division would give 0.
    if (current.totalBytes == 0)
        row.statusText = current.status == DownloadStatus::downloading ? kTranscoding.text() : label;
    else if (current.totalBytes < 0)
        row.statusText = label + u' ' + formatByteSize(current.downloadedBytes, 2);
    else
        row.statusText = label + u' '
                         + QString::number(double(current.downloadedBytes) / double(current.totalBytes) * 100.0, 'f', 2)
                         + u'%';
    return row;
}

} // namespace vantelo
