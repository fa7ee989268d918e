#pragma once

#include "store/sync/BackgroundTaskEvents.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <vector>

namespace vantelo {

class LibraryDatabase;

// Tells the downloads started under it that they were cancelled. Copies share
// the mark; a new token starts uncancelled.
class DownloadCancelToken {
public:
    void cancel()
    {
        if (m_state->cancelled)
            return;
        m_state->cancelled = true;
        const auto listeners = std::move(m_state->listeners);
        for (const auto& listener : listeners)
            listener();
    }
    bool isCancelled() const { return m_state->cancelled; }
    // Called once when the token is cancelled (at once when it already is),
    // so a transfer in flight can stop without polling.
    void onCancel(std::function<void()> listener) const
    {
        if (m_state->cancelled)
            listener();
        else
            m_state->listeners.push_back(std::move(listener));
    }

private:
    struct State {
        bool cancelled = false;
        std::vector<std::function<void()>> listeners;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The one download worker's state as the background task holder drives it:
// whether the worker loop runs, the token its downloads watch and the queue's
// database. The loop and the automatic downloads belong to the download queue.
class AudioDownloadRunner {
public:
    explicit AudioDownloadRunner(LibraryDatabase& database) : m_database(database) {}
    virtual ~AudioDownloadRunner() = default;

    // Set while the worker loop runs; keeps a second loop from starting.
    bool running = false;
    const DownloadCancelToken& cancelToken() const { return m_cancelToken; }

    // Cancels the downloads in flight, gives later ones a fresh token and
    // marks the worker stopped.
    void cancel();
    // The number of rows of the download queue.
    virtual QCoro::Task<qint64> countDownloadTasks();

    // The worker loop: downloads the queued songs one after another, reporting
    // its entry to `add`.
    virtual QCoro::Task<> downloadNextTask(BackgroundTaskSink add) = 0;
    // Queues the favourite and frequently played songs for download.
    virtual QCoro::Task<> autoDownloadFavorites(BackgroundTaskSink add) = 0;

protected:
    LibraryDatabase& database() const { return m_database; }
    // Cancels what still runs under the current token and hands out a fresh one.
    DownloadCancelToken renewCancelToken()
    {
        m_cancelToken.cancel();
        m_cancelToken = DownloadCancelToken();
        return m_cancelToken;
    }

private:
    LibraryDatabase& m_database;
    DownloadCancelToken m_cancelToken;
};

} // namespace vantelo
