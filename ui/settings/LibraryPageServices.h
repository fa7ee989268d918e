#pragma once

#include "core/async/WeakRef.h"
#include "core/shell/AppBloc.h"
#include "library/home/HomeDataBloc.h"
#include "store/sync/BackgroundTaskEvents.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <functional>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppEventBus;
class BackgroundTaskBloc;
class LibraryDatabase;
class SecretStore;
class ServerRegistry;
struct ServerSettingsSections;

// How many songs, albums, artists and playlists a server holds; each none
// until its query answered.
struct LibraryCounts {
    std::optional<qint64> songs;
    std::optional<qint64> albums;
    std::optional<qint64> artists;
    std::optional<qint64> playlists;
};

// What the library pages do to the rest of the application, each a call the
// root wires to its state holders (a test records them).
struct LibraryPageActions {
    // Stops the player, empties the queue and forgets the saved one.
    std::function<QCoro::Task<>()> stopAndClearPlayback;
    std::function<void(BackgroundTaskEvent)> backgroundTask;
    std::function<void()> refreshLibraryInfo;
    std::function<void(RestartAppEvent)> restartApp;
    std::function<void(HomeDataEvent)> homeData;
    // Shows the connect flow: to add a further library, or because none is left.
    std::function<void(bool adding)> showConnectFlow;
};

// What the library settings, alias and password pages need besides the
// settings pages' services: the servers and their saved section, the secret
// store, the library database, the actions above, whether a server sync is
// running, and the counts read from the servers during this run (kept in
// memory only, by server id).
// QML: `AppServices.libraryServices`, handed to each page's view model.
class LibraryPageServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the root view")
public:
    LibraryPageServices(ServerRegistry& servers, ServerSettingsSections& serverSettings, SecretStore& secrets,
                        WeakRef<LibraryDatabase> database, AppEventBus& bus, LibraryPageActions actions,
                        QObject* parent = nullptr);

    ServerRegistry& servers() const { return m_servers; }
    ServerSettingsSections& serverSettings() const { return m_serverSettings; }
    SecretStore& secrets() const { return m_secrets; }
    WeakRef<LibraryDatabase> database() const { return m_database; }
    AppEventBus& bus() const { return m_bus; }
    const LibraryPageActions& actions() const { return m_actions; }

    // Writes the "music_server" section and announces it (saveMusicServerConfig).
    void saveServers() const;

    LibraryCounts& countsOf(const QString& serverId) { return m_counts[serverId]; }

    // Whether a server sync is listed among the background tasks.
    bool syncing() const { return m_syncing; }
    void setSyncing(bool syncing);
    // Where the tasks are followed from, looked up when a page first asks
    // (followTasks): the holder is made on its first lookup.
    void setTaskSource(std::function<BackgroundTaskBloc*()> source) { m_taskSource = std::move(source); }
    void followTasks();

signals:
    void syncingChanged();

private:
    ServerRegistry& m_servers;
    ServerSettingsSections& m_serverSettings;
    SecretStore& m_secrets;
    WeakRef<LibraryDatabase> m_database;
    AppEventBus& m_bus;
    LibraryPageActions m_actions;
    QHash<QString, LibraryCounts> m_counts;
    bool m_syncing = false;
    std::function<BackgroundTaskBloc*()> m_taskSource;
    bool m_following = false;
};

} // namespace vantelo
