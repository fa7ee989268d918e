/*
 * Connects the download page to a bloc that holds the task list. Setting the services creates the
 * bloc, attaches the row model and a state listener, and asks for the list; after that the page's
 * actions are only events added to the bloc, and the rows change when its state does.
 */
#include "ui/downloads/DownloadManagerModel.h"

#include "core/text/Message.h"
#include "library/downloads/DownloadBloc.h"
#include "library/downloads/DownloadScreenServices.h"

namespace vantelo {

namespace {

// The page's texts, read by QML from the catalogue.
const Message kPageTitle{"downloadManageTitle", "下载管理", "下載管理", "Gestión de descargas", "Download Manage"};
const Message kPageStartAll{"downloadStartAll", "全部开始", "全部開始", "Reanudar todas", "Start All"};
const Message kPagePauseAll{"downloadPauseAll", "全部暂停", "全部暫停", "Pausar todas", "Pause All"};
const Message kPageCancelAll{"downloadCancelAll", "全部取消", "全部取消", "Cancelar todas", "Cancel All"};
const Message kPageEmpty{"downloadEmptyList", "暂无下载任务", "暫無下載任務", "Sin descargas activas", "No download task"};
// The row's own actions (menu entries and the delete button's tooltip).
const Message kPageToggleRow{"downloadToggleTask", "暂停/继续", "暫停/繼續", "Pausar/reanudar", "Pause/Resume"};
const Message kPageDeleteRow{"downloadDeleteTask", "删除任务", "刪除任務", "Eliminar tarea", "Delete Task"};

} // namespace

DownloadManagerModel::DownloadManagerModel(QObject* parent) : QObject(parent) {}

// Without services there was never a bloc to close. The row model is declared after m_holder and
// so is destroyed before the bloc it follows.
DownloadManagerModel::~DownloadManagerModel()
{
    if (m_holder)
        m_holder->closeHolder();
}

QObject* DownloadManagerModel::services() const { return m_services; }

void DownloadManagerModel::setServices(QObject* services)
{
    auto* typed = qobject_cast<DownloadScreenServices*>(services);
    if (m_holder || !typed)
        return;
    m_services = typed;
    m_holder = typed->newDownloadBloc();
    // Rows and listener are attached before the load event is added, so neither can miss a state
    // it produces.
    m_rows.follow(*m_holder);
    m_holder->listen(this, [this](const DownloadState& state) {
        if (m_services)
            onDownloadStateChanged(state, m_services->backgroundTasks());
    });
    m_holder->add(LoadDownloadTaskEvent{});
    emit servicesChanged();
}

std::optional<DownloadTask> DownloadManagerModel::taskAt(int row) const
{
    if (!m_holder)
        return std::nullopt;
    const QList<DownloadTask>& tasks = downloadFields(m_holder->state()).tasks;
    if (row < 0 || row >= tasks.size())
        return std::nullopt;
    return tasks.at(row);
}

void DownloadManagerModel::toggleAll()
{
    // An event without a task addresses the whole list; toggleRow() and deleteRow() put one in.
    if (m_holder)
        m_holder->add(ToggleDownloadTaskEvent{});
}

void DownloadManagerModel::cancelAll()
{
    if (m_holder)
        m_holder->add(DeleteDownloadTaskEvent{});
}

void DownloadManagerModel::toggleRow(int row)
{
    // A task found means m_holder is set, hence no second check. The event carries the task, not
    // the row, so later shifts in the list do not matter.
    if (std::optional<DownloadTask> task = taskAt(row))
        m_holder->add(ToggleDownloadTaskEvent{std::move(task)});
}

void DownloadManagerModel::deleteRow(int row)
{
    if (std::optional<DownloadTask> task = taskAt(row))
        m_holder->add(DeleteDownloadTaskEvent{std::move(task)});
}

} // namespace vantelo
