/*
 * Runs the download page's queue: events go in, the table is changed, and a new state goes out.
 * Each state carries the same fields, the rows and the current task, while its type tells what
 * happened. onDownloadStateChanged reads that type to start or stop the worker, so choosing which
 * state to emit is also choosing a command. Progress arrives from the bus as an event of its own
 * and can change the state while a table call is awaited. The handlers therefore take the fields
 * afresh after such a wait.
 */
#include "library/downloads/DownloadBloc.h"

#include "core/bloc/TextForm.h"
#include "core/text/Message.h"
#include "model/outcome/Outcome.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"
#include "store/download/DownloadTaskTable.h"

namespace vantelo {

namespace {

const Message kNoDownloadTask{"noDownloadTask", "暂无下载任务", "暫無下載任務", "Sin descargas activas",
                              "No download task"};

// Waiting and transferring rows both count as active: these are the ones a toggle pauses rather
// than resumes.
bool isActive(const DownloadTask& task)
{
    return task.status == DownloadStatus::pending || task.status == DownloadStatus::downloading;
}

// Takes the list by value and returns the changed copy, so the rows in the current state stay
// untouched until a new state is emitted. Without onlyId every row gets the status.
QList<DownloadTask> withStatus(QList<DownloadTask> tasks, DownloadStatus status,
                               const std::optional<QString>& onlyId = std::nullopt)
{
    for (DownloadTask& task : tasks) {
        if (!onlyId || task.id == *onlyId)
            task.status = status;
    }
    return tasks;
}

} // namespace

QString UpdateCurrentDownloadTaskEvent::toString() const
{
    return TextForm(QStringLiteral("UpdateCurrentDownloadTaskEvent")).field(u"task", task);
}

QString ToggleDownloadTaskEvent::toString() const
{
    return TextForm(QStringLiteral("ToggleDownloadTaskEvent")).field(u"task", task);
}

QString DeleteDownloadTaskEvent::toString() const
{
    return TextForm(QStringLiteral("DeleteDownloadTaskEvent")).field(u"task", task);
}

const DownloadStateFields& downloadFields(const DownloadState& state)
{
    // The explicit return type is needed: the visitor must return one type for all alternatives,
    // and by reference it avoids a copy. The reference is good only as long as the state passed
    // in.
    return std::visit([](const auto& alternative) -> const DownloadStateFields& { return alternative; }, state);
}

DownloadBloc::DownloadBloc(LibraryDatabase& database, ServerRegistry& servers, AppEventBus& bus, QObject* parent)
    : Bloc(QStringLiteral("DownloadBloc: "), DownloadTaskInitial{}, parent), m_database(database), m_servers(servers),
      m_bus(bus)
{
    on<LoadDownloadTaskEvent>([this](const LoadDownloadTaskEvent&) -> QCoro::Task<> { co_await guarded(loadTasks()); });
    on<UpdateCurrentDownloadTaskEvent>(
        [this](const UpdateCurrentDownloadTaskEvent& event) { onUpdateCurrentDownloadTask(event); });
    on<ToggleDownloadTaskEvent>(
        [this](const ToggleDownloadTaskEvent& event) -> QCoro::Task<> { co_await guarded(toggle(event.task)); });
    on<DeleteDownloadTaskEvent>(
        [this](const DeleteDownloadTaskEvent& event) -> QCoro::Task<> { co_await guarded(remove(event.task)); });
    // Progress is queued through add() rather than handled on the spot, so it takes the same event
    // path as the page's requests.
    m_subscription = bus.eventsOfType<DownloadTask>().listen(
        this, [this](const DownloadTask& task) { add(UpdateCurrentDownloadTaskEvent{task}); });
}

DownloadBloc::~DownloadBloc()
{
    // Covers a holder destroyed without closeHolder(); the listener captures this and must not
    // outlive it.
    m_subscription.cancel();
}

void DownloadBloc::closeHolder()
{
    // Cancelled first, so that no bus task is added to a holder already closed.
    m_subscription.cancel();
    close();
}

void DownloadBloc::onUpdateCurrentDownloadTask(const UpdateCurrentDownloadTaskEvent& event)
{
    DownloadStateFields fields = downloadFields(state());
    fields.currentTask = event.task;
    emitFields<DownloadTaskUpdated>(std::move(fields));
    if (event.task.status == DownloadStatus::completed)
        add(LoadDownloadTaskEvent{});
}

QCoro::Task<> DownloadBloc::loadTasks()
{
    QList<DownloadTask> tasks = co_await guarded(DownloadTaskTable(m_database).queryAllDownloadTasks());
    // Read after the query, not before: progress that came in during the wait would otherwise be
    // overwritten with the older current task.
    DownloadStateFields fields = downloadFields(state());
    fields.tasks = std::move(tasks);
    emitFields<DownloadTaskFetched>(std::move(fields));
}

QCoro::Task<> DownloadBloc::toggle(std::optional<DownloadTask> task)
{
    DownloadTaskTable table(m_database);
    DownloadStateFields fields = downloadFields(state());
    if (!task) {
        if (fields.tasks.isEmpty()) {
            m_bus.publishEvent(OutcomeEvent{Outcome::info(kNoDownloadTask.text())});
            co_return;
        }
        // One active row decides for the whole list: a pending row among paused ones makes this a
        // pause. Only a list with neither pending nor downloading rows is resumed.
        if (std::any_of(fields.tasks.begin(), fields.tasks.end(), isActive)) {
            const int paused = co_await guarded(table.pauseDownloadTasks());
            Q_UNUSED(paused);
            // The copy taken before the wait served only for the decision; the new state must
            // build on the present one.
            fields = downloadFields(state());
            fields.tasks = withStatus(fields.tasks, DownloadStatus::paused);
            // A current task left here would make downloadTaskRow go on showing its last transfer
            // status over the paused row.
            fields.currentTask.reset();
            emitFields<DownloadTaskCancelled>(std::move(fields));
        } else {
            const int resumed = co_await guarded(table.resumeDownloadTasks());
            Q_UNUSED(resumed);
            fields = downloadFields(state());
            fields.tasks = withStatus(fields.tasks, DownloadStatus::pending);
            emitFields<DownloadTaskCompleted>(std::move(fields));
        }
        co_return;
    }
    const std::optional<QString> id = task->id;
    // The status carried by the event's task decides, not that of the row in the list.
    if (isActive(*task)) {
        const int paused = co_await guarded(table.pauseDownloadTasks(id));
        Q_UNUSED(paused);
        fields = downloadFields(state());
        fields.tasks = withStatus(fields.tasks, DownloadStatus::paused, id);
        // Pausing another row keeps the progress of the one in transfer.
        if (fields.currentTask && fields.currentTask->id == *id)
            fields.currentTask.reset();
        emitFields<DownloadTaskCancelled>(std::move(fields));
    } else {
        const int resumed = co_await guarded(table.resumeDownloadTasks(id));
        Q_UNUSED(resumed);
        fields = downloadFields(state());
        fields.tasks = withStatus(fields.tasks, DownloadStatus::pending, id);
        emitFields<DownloadTaskCompleted>(std::move(fields));
    }
}

QCoro::Task<> DownloadBloc::remove(std::optional<DownloadTask> task)
{
    DownloadTaskTable table(m_database);
    if (!task) {
        // Cancelling all needs a current server, because the delete is limited to its id and
        // section. Without one the user gets the same message as for an empty list.
        MusicServerApi* client = currentServerEntry(m_servers);
        if (downloadFields(state()).tasks.isEmpty() || !client) {
            m_bus.publishEvent(OutcomeEvent{Outcome::info(kNoDownloadTask.text())});
            co_return;
        }
        const QString serverId = client->config().id();
        const std::optional<QString> sectionId = client->currentSectionId();
        const int deleted = co_await guarded(table.deleteDownloadTasksOfServer(serverId, sectionId));
        Q_UNUSED(deleted);
        // Other servers' rows stay queued: list what is left, not nothing.
        QList<DownloadTask> left = co_await guarded(table.queryAllDownloadTasks());
        // Starts from empty fields instead of the present state, which also drops the current
        // task.
        DownloadStateFields fields;
        fields.tasks = std::move(left);
        emitFields<DownloadTaskCancelled>(std::move(fields));
        co_return;
    }
    const QString id = task->id;
    const bool deleted = co_await guarded(table.deleteDownloadTask(id));
    Q_UNUSED(deleted);
    DownloadStateFields fields = downloadFields(state());
    fields.tasks.removeIf([&id](const DownloadTask& each) { return each.id == id; });
    // Removing the current task emits Cancelled, which stops its transfer. Removing any other row
    // emits Completed, so no cancel is sent and the worker is asked to start instead.
    if (fields.currentTask && fields.currentTask->id == id) {
        fields.currentTask.reset();
        emitFields<DownloadTaskCancelled>(std::move(fields));
    } else {
        emitFields<DownloadTaskCompleted>(std::move(fields));
    }
}

void onDownloadStateChanged(const DownloadState& state, const BackgroundTaskSink& backgroundTasks)
{
    if (std::holds_alternative<DownloadTaskCancelled>(state))
        backgroundTasks(CancelDownloadAudioEvent{});
    else if (std::holds_alternative<DownloadTaskCompleted>(state))
        backgroundTasks(StartDownloadAudioEvent{false});
}

} // namespace vantelo
