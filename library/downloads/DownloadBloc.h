#pragma once

#include "core/bloc/Bloc.h"
#include "core/bus/AppEventBus.h"
#include "store/download/DownloadTask.h"
#include "store/sync/BackgroundTaskEvents.h"

#include <QList>
#include <algorithm>
#include <optional>
#include <variant>

namespace vantelo {

class LibraryDatabase;
class ServerRegistry;

struct LoadDownloadTaskEvent {
    QString toString() const { return QStringLiteral("LoadDownloadTaskEvent"); }
};
struct UpdateCurrentDownloadTaskEvent {
    DownloadTask task;
    QString toString() const;
};
// Without a task: "Start All" and "Pause All" alike; the list decides.
struct ToggleDownloadTaskEvent {
    std::optional<DownloadTask> task;
    QString toString() const;
};
// Without a task: "Cancel All" (the current server's rows).
struct DeleteDownloadTaskEvent {
    std::optional<DownloadTask> task;
    QString toString() const;
};
using DownloadEvent =
    std::variant<LoadDownloadTaskEvent, UpdateCurrentDownloadTaskEvent, ToggleDownloadTaskEvent, DeleteDownloadTaskEvent>;

struct DownloadStateFields {
    std::optional<DownloadTask> currentTask;  // the task whose progress is shown
    QList<DownloadTask> tasks;
    // Element-wise: Qt 6.4 compares two empty lists through a null pointer.
    bool operator==(const DownloadStateFields& other) const
    {
        return currentTask == other.currentTask
               && std::equal(tasks.begin(), tasks.end(), other.tasks.begin(), other.tasks.end());
    }
};
struct DownloadTaskInitial : DownloadStateFields {
    QString toString() const { return QStringLiteral("DownloadTaskInitial"); }
};
struct DownloadTaskFetched : DownloadStateFields {
    QString toString() const { return QStringLiteral("DownloadTaskFetched"); }
};
struct DownloadTaskUpdated : DownloadStateFields {
    QString toString() const { return QStringLiteral("DownloadTaskUpdated"); }
};
// After a resume (the page then starts the worker).
struct DownloadTaskCompleted : DownloadStateFields {
    QString toString() const { return QStringLiteral("DownloadTaskCompleted"); }
};
// After a pause or a delete (the page then stops the running transfer).
struct DownloadTaskCancelled : DownloadStateFields {
    QString toString() const { return QStringLiteral("DownloadTaskCancelled"); }
};
using DownloadState = std::variant<DownloadTaskInitial, DownloadTaskFetched, DownloadTaskUpdated, DownloadTaskCompleted,
                                   DownloadTaskCancelled>;

const DownloadStateFields& downloadFields(const DownloadState& state);

// The download page's state holder: the queue's rows and the progress of the
// task in transfer, which it follows on the application event bus while it
// lives. Pauses, resumes and deletes rows; the page turns its Cancelled and
// Completed states into stopping and starting the worker.
class DownloadBloc : public Bloc<DownloadEvent, DownloadState> {
    Q_OBJECT
public:
    DownloadBloc(LibraryDatabase& database, ServerRegistry& servers, AppEventBus& bus, QObject* parent = nullptr);
    ~DownloadBloc() override;
    // Ends the bus subscription, then stops handling events.
    void closeHolder();

    // The progress step: the event's task becomes the current one (the list
    // is left as it is); a completed task has the list read again.
    void onUpdateCurrentDownloadTask(const UpdateCurrentDownloadTaskEvent& event);

private:
    QCoro::Task<> loadTasks();
    QCoro::Task<> toggle(std::optional<DownloadTask> task);
    QCoro::Task<> remove(std::optional<DownloadTask> task);
    template<typename S>
    void emitFields(DownloadStateFields fields)
    {
        S next;
        static_cast<DownloadStateFields&>(next) = std::move(fields);
        emitState(std::move(next));
    }

    LibraryDatabase& m_database;
    ServerRegistry& m_servers;
    // Where the page's outcomes go ("No download task"): the application shows them.
    AppEventBus& m_bus;
    BusSubscription m_subscription;
};

// What the page does on a new state of its holder: Cancelled stops the
// worker, Completed starts it; other states only redraw.
void onDownloadStateChanged(const DownloadState& state, const BackgroundTaskSink& backgroundTasks);

} // namespace vantelo
