/*
 * Stops the running downloads and counts the queued ones.
 */
#include "store/download/AudioDownloadRunner.h"

#include "store/download/DownloadTaskTable.h"

namespace vantelo {

void AudioDownloadRunner::cancel()
{
    m_cancelToken.cancel();
    // Copies held by running downloads keep the cancelled state; only this member changes.
    m_cancelToken = DownloadCancelToken();
    running = false;
}

QCoro::Task<qint64> AudioDownloadRunner::countDownloadTasks()
{
    return DownloadTaskTable(m_database).countDownloadTasks();
}

} // namespace vantelo
