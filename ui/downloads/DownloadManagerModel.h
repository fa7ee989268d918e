#pragma once

#include "library/downloads/DownloadTaskListModel.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class DownloadBloc;
class DownloadScreenServices;

// The download manager page ("/downloads"): owns the page's DownloadBloc
// while it is shown (made when `services` is set, with the list loaded
// then), turns its Cancelled and Completed states into stopping and starting
// the worker, and exposes the rows and the page's actions to QML.
class DownloadManagerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
public:
    explicit DownloadManagerModel(QObject* parent = nullptr);
    ~DownloadManagerModel() override;

    QObject* services() const;
    // Set once; a second call is ignored.
    void setServices(QObject* services);
    QAbstractItemModel* rows() { return &m_rows; }

    // "Start All" and "Pause All" send the same toggle: the list decides
    // whether it pauses or resumes.
    Q_INVOKABLE void toggleAll();
    Q_INVOKABLE void cancelAll();
    // The row's own toggle and delete; a row outside the list is ignored.
    Q_INVOKABLE void toggleRow(int row);
    Q_INVOKABLE void deleteRow(int row);

signals:
    void servicesChanged();

private:
    std::optional<DownloadTask> taskAt(int row) const;

    QPointer<DownloadScreenServices> m_services;
    std::unique_ptr<DownloadBloc> m_holder;
    DownloadTaskListModel m_rows;
};

} // namespace vantelo
