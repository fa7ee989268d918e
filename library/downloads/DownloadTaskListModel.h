#pragma once

#include "library/downloads/DownloadBloc.h"
#include "library/downloads/DownloadPageRows.h"

#include <QAbstractListModel>

namespace vantelo {

// The rows of the download page for QML: number, title and status text of
// each task, following a DownloadBloc. A progress report changes one row's
// text and redraws that row only; a new list resets the model.
class DownloadTaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NumberRole = Qt::UserRole + 1, TitleRole, StatusTextRole, TaskIdRole };

    explicit DownloadTaskListModel(QObject* parent = nullptr);
    // Shows the holder's states from now on.
    void follow(DownloadBloc& holder);
    void showState(const DownloadState& state);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<DownloadTask> m_tasks;
    QList<DownloadTaskRowText> m_rows;
};

} // namespace vantelo
