/*
 * Turns download states into list rows for a view. A state goes through showState, which builds
 * the row texts anew and then either resets the model or patches the rows that differ. m_tasks and
 * m_rows are replaced together, so one row index is valid for both in data().
 */
#include "library/downloads/DownloadTaskListModel.h"

namespace vantelo {

DownloadTaskListModel::DownloadTaskListModel(QObject* parent) : QAbstractListModel(parent) {}

void DownloadTaskListModel::follow(DownloadBloc& holder)
{
    // Shown first, so the model has rows without waiting for the next state.
    showState(holder.state());
    holder.listen(this, [this](const DownloadState& state) { showState(state); });
}

void DownloadTaskListModel::showState(const DownloadState& state)
{
    const DownloadStateFields& fields = downloadFields(state);
    QList<DownloadTaskRowText> rows;
    for (qsizetype i = 0; i < fields.tasks.size(); ++i)
        rows << downloadTaskRow(int(i), fields.tasks[i], fields.currentTask);
    const bool sameTasks = std::equal(m_tasks.begin(), m_tasks.end(), fields.tasks.begin(), fields.tasks.end());
    if (!sameTasks) {
        beginResetModel();
        m_tasks = fields.tasks;
        m_rows = rows;
        endResetModel();
        return;
    }
    // The task lists are equal here, so rows and m_rows have the same length and share their
    // indexes. Only StatusTextRole is announced; a view would not hear of a change in another
    // text.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = rows[i];
        emit dataChanged(index(int(i)), index(int(i)), {StatusTextRole});
    }
}

int DownloadTaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DownloadTaskListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DownloadTaskRowText& row = m_rows.at(index.row());
    switch (role) {
    case NumberRole: return row.number;
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case StatusTextRole: return row.statusText;
    case TaskIdRole: return m_tasks.at(index.row()).id;
    default: return {};
    }
}

QHash<int, QByteArray> DownloadTaskListModel::roleNames() const
{
    return {{NumberRole, "number"}, {TitleRole, "title"}, {StatusTextRole, "statusText"}, {TaskIdRole, "taskId"}};
}

} // namespace vantelo
