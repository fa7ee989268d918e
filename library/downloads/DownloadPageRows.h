#pragma once

#include "store/download/DownloadTask.h"

#include <optional>

namespace vantelo {

// "Pending", "Downloading", "Paused", "Failed", "Completed" in the interface language.
QString downloadTaskStatusLabel(DownloadStatus status);

// One row of the download page.
struct DownloadTaskRowText {
    int number = 0;      // position + 1
    QString title;
    QString statusText;
    bool operator==(const DownloadTaskRowText&) const = default;
};

// The row of `task` at `position`. Any row but the current task's shows its
// status label; the current one shows the transcoding text while downloading
// with no size yet, the received size when the server sends no length, else
// the percentage ("Downloading 25.00%"). With no total to divide by the label
// stands alone.
DownloadTaskRowText downloadTaskRow(int position, const DownloadTask& task,
                                    const std::optional<DownloadTask>& currentTask);

} // namespace vantelo
