/*
 * Keeps the background tasks for the task list and the status line. setTasks stores two lists:
 * m_tasks with everything it was given, and m_rows without the loadingData tasks. Row texts and
 * links are read from m_rows, while the status line and opensTaskList look at m_tasks, so a
 * loading task can appear in the status line without having a row.
 */
#include "ui/shell/tasks/BackgroundTaskListModel.h"

#include "core/text/Message.h"
#include "core/text/Localization.h"

#include <algorithm>

namespace vantelo {

namespace {
const Message kTaskNumber{"taskNumberPrefix", "任务 ", "任務 ", "Tarea ", "Task "};
// Put around the count: "正在下载 " + 12 + " 首歌曲".
const Message kDownloadingBefore{"taskDownloadingBefore", "正在下载 ", "正在下載 ", "Descargando ", "Downloading "};
const Message kDownloadingAfter{"taskDownloadingAfter", " 首歌曲", " 首歌曲", " canciones", " songs"};
const Message kNotStarted{"taskNotStartedDownloading", "等待下载", "等待下載", "Esperando para descargar",
                          "Not started downloading"};
// Read from QML.
const Message kListTitle{"backgroundTaskTitle", "后台任务", "後台任務", "Tarea en segundo plano", "Background Task"};

QString rowSubtitle(const BackgroundTask& task)
{
    // Only downloads have a count and a waiting state; other kinds show their task title here,
    // since the row's own title is just a number.
    if (task.type != BackgroundTaskType::downloadAudio)
        return backgroundTaskTitle(task);
    if (!task.inProgress)
        return kNotStarted.text();
    return kDownloadingBefore.text() + QString::number(task.pendingCount) + kDownloadingAfter.text();
}
} // namespace

BackgroundTaskListModel::BackgroundTaskListModel(QObject* parent) : QAbstractListModel(parent)
{
    // The texts are made in data, so a model reset is enough to have views ask for them in the new
    // language. The list passed in is m_tasks itself, and assigning it to itself leaves it as it
    // was.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] { setTasks(m_tasks); });
}

void BackgroundTaskListModel::setTasks(const QList<BackgroundTask>& tasks)
{
    beginResetModel();
    m_tasks = tasks;
    m_rows.clear();
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(m_rows),
                 [](const BackgroundTask& task) { return task.type != BackgroundTaskType::loadingData; });
    endResetModel();
    emit tasksChanged();
}

int BackgroundTaskListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

QVariant BackgroundTaskListModel::data(const QModelIndex& index, int role) const
{
    // Turns away an index that is out of range, has a parent or belongs to another model, so the
    // row lookup below stays in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BackgroundTask& task = m_rows.at(index.row());
    switch (role) {
    case NumberRole: return index.row() + 1;
    case Qt::DisplayRole:
    // The number is the row's position plus one, not an id of the task: when the first of three
    // goes, "Task 2" becomes "Task 1".
    case TitleRole: return kTaskNumber.text() + QString::number(index.row() + 1);
    case SubtitleRole: return rowSubtitle(task);
    case RunningRole: return task.inProgress;
    case HasLinkRole: return task.targetRoute.has_value();
    default: return {};
    }
}

QHash<int, QByteArray> BackgroundTaskListModel::roleNames() const
{
    return {{NumberRole, "number"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {RunningRole, "running"},
            {HasLinkRole, "hasLink"}};
}

QString BackgroundTaskListModel::statusLineText() const
{
    // Downloads are passed over, so with only downloads in the list the text is empty and
    // statusLineShown answers false.
    const auto first = std::find_if(m_tasks.begin(), m_tasks.end(), [](const BackgroundTask& task) {
        return task.type != BackgroundTaskType::downloadAudio;
    });
    return first == m_tasks.end() ? QString() : backgroundTaskTitle(*first);
}

bool BackgroundTaskListModel::statusLineShown() const { return !statusLineText().isEmpty(); }

bool BackgroundTaskListModel::opensTaskList() const
{
    return taskListOpens(m_tasks);
}

QString BackgroundTaskListModel::linkOf(int row) const
{
    // A row out of range and a task without a route both give an empty string.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).targetRoute.value_or(QString()) : QString();
}

} // namespace vantelo
