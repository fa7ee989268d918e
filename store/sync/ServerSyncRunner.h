#pragma once

#include "core/async/Lifetime.h"
#include "core/async/WeakRef.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/SectionHolder.h"
#include "server/clients/MusicServerApi.h"
#include "store/sync/BackgroundTaskEvents.h"

#include <QCoroTask>
#include <map>
#include <memory>
#include <optional>

namespace vantelo {

class LibraryDatabase;
class ServerRegistry;

// Copies one server library section into the library database: songs,
// albums and artists, with the folders of the songs' paths, and sweeps the
// albums and artists the server no longer lists (mark and sweep by sync id).
// Runs for several servers may be registered at once, but only one executes
// at a time; a run is cancelled cooperatively, between passes and page pairs.
// Whether a section's last copying run reached its end is kept in the
// database (SyncRunState): the next run after one that did not copies the
// section again in full, whatever the song counts say.
class ServerSyncRunner {
public:
    // Pages per request: 500 for Subsonic, 2000 for the other kinds.
    static int pageSizeFor(MusicServerType kind);

    // Reads the current server from `registry` and writes to `database`;
    // `dataFetch`: whether runs are incremental.
    ServerSyncRunner(ServerRegistry& registry, LibraryDatabase& database, SectionHolder<DataFetchSettings>& dataFetch);
    ~ServerSyncRunner();
    ServerSyncRunner(const ServerSyncRunner&) = delete;
    ServerSyncRunner& operator=(const ServerSyncRunner&) = delete;

    // Registers and runs a synchronisation of `server` (the current server
    // when none), reporting to `add`, and completes when the run ends. A
    // second start for a server whose run is registered is refused.
    QCoro::Task<> startServerDataSync(BackgroundTaskSink add, bool force, ServerConfigPtr server);
    // Asks the registered run of the server to stop at its next check.
    void cancelServerDataSync(const QString& serverId);
    // A run of the server is registered and neither cancelled nor finished.
    bool isSyncRunning(const QString& serverId) const;
    // The id of the run executing now, for any server.
    const std::optional<QString>& syncId() const { return m_syncId; }

    // One run, without registering it (the start does that).
    QCoro::Task<> syncServerData(BackgroundTaskSink add, bool force, ServerConfigPtr server);

private:
    friend class LibrarySyncRun;
    struct Operation {
        bool cancelled = false;
        bool finished = false;
        bool reportedCancel = false;
    };
    using OperationPtr = std::shared_ptr<Operation>;

    QCoro::Task<> runServerData(BackgroundTaskSink add, bool force, ServerConfigPtr server, QString serverId,
                                OperationPtr operation);
    void finishCancelledSync(const BackgroundTaskSink& add, const QString& serverId, const OperationPtr& operation);
    void releaseOperation(const QString& serverId, const OperationPtr& operation);
    // Whether a server on the password form answers the whole-library song
    // listing: asked once (one song) and remembered for the server record.
    QCoro::Task<bool> listsWholeLibrary(WeakRef<MusicServerApi> client);

    ServerRegistry& m_registry;
    LibraryDatabase& m_database;
    SectionHolder<DataFetchSettings>& m_dataFetch;
    std::map<QString, OperationPtr> m_operations;
    std::map<QString, bool> m_listsWholeLibrary;  // by server id
    std::optional<QString> m_syncId;
    // Ends first thing in the destructor: a run still waiting then unwinds.
    Lifetime m_lifetime;
};

} // namespace vantelo
