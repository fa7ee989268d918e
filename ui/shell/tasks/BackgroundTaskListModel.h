#pragma once

#include "store/sync/BackgroundTask.h"
#include "ui/widgets/BackgroundTaskText.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The work behind the pages, as the status line and the task list show it.
// The status line names the first task other than the download; the list has
// one row per task other than the data loading, numbered from 1. Fed with
// every new task list of the background-task holder.
// QML: `pageShell.backgroundTasks` (rows: number, title, subtitle, running, hasLink).
class BackgroundTaskListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(QString statusLineText READ statusLineText NOTIFY tasksChanged)
    Q_PROPERTY(bool statusLineShown READ statusLineShown NOTIFY tasksChanged)
    Q_PROPERTY(bool opensTaskList READ opensTaskList NOTIFY tasksChanged)
public:
    enum Role { NumberRole = Qt::UserRole + 1, TitleRole, SubtitleRole, RunningRole, HasLinkRole };

    explicit BackgroundTaskListModel(QObject* parent = nullptr);

    void setTasks(const QList<BackgroundTask>& tasks);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString statusLineText() const;
    bool statusLineShown() const;
    // Whether a tap on the status line opens the list: some task carries its own progress.
    bool opensTaskList() const;
    // The location a row leads to; empty when none.
    Q_INVOKABLE QString linkOf(int row) const;

signals:
    void tasksChanged();

private:
    QList<BackgroundTask> m_tasks;  // all, in the holder's order
    QList<BackgroundTask> m_rows;   // without the data loading
};

} // namespace vantelo
