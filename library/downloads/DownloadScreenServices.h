#pragma once

#include "store/sync/BackgroundTaskEvents.h"

#include <QObject>
#include <memory>

namespace vantelo {

class AppEventBus;
class DownloadBloc;
class LibraryDatabase;
class LibraryDownloadRunner;
class ServerRegistry;

// What the download screens need from the application: the page's state
// holder (made anew each time the page opens), the worker the dialog queues
// into and the background-task holder that starts and stops it. QML finds it
// among the state holders by its class name.
class DownloadScreenServices : public QObject {
    Q_OBJECT
public:
    DownloadScreenServices(LibraryDatabase& database, ServerRegistry& servers, AppEventBus& bus,
                           LibraryDownloadRunner& runner, BackgroundTaskSink backgroundTasks,
                           QObject* parent = nullptr);
    ~DownloadScreenServices() override;

    std::unique_ptr<DownloadBloc> newDownloadBloc() const;
    LibraryDownloadRunner& runner() const { return m_runner; }
    const BackgroundTaskSink& backgroundTasks() const { return m_backgroundTasks; }

private:
    LibraryDatabase& m_database;
    ServerRegistry& m_servers;
    AppEventBus& m_bus;
    LibraryDownloadRunner& m_runner;
    BackgroundTaskSink m_backgroundTasks;
};

} // namespace vantelo
