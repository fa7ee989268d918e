#pragma once

#include "server/records/ServerConfig.h"
#include "store/sync/BackgroundTask.h"

#include <QList>
#include <functional>
#include <optional>
#include <variant>

namespace vantelo {

// The events of the background task holder.

struct AddBackgroundTaskEvent {
    BackgroundTask task;
    QString toString() const;
};

struct RemoveBackgroundTaskEvent {
    BackgroundTaskType taskType = BackgroundTaskType::connectServer;
    QString toString() const;
};

struct StartServerDataSyncEvent {
    bool force = false;
    // None: the server of the library in use.
    ServerConfigPtr server;
    QString toString() const { return QStringLiteral("StartServerDataSyncEvent"); }
};

struct CancelServerDataSyncEvent {
    std::optional<QString> serverId;
    QString toString() const;
};

struct StartOfflineModeCheckEvent {
    bool force = false;
    bool autoSwitch = false;
    QString toString() const;
};

struct CancelOfflineModeCheckEvent {
    QString toString() const { return QStringLiteral("CancelOfflineModeCheckEvent"); }
};

struct StartDownloadAudioEvent {
    bool checkDownloadPlaylist = false;
    QString toString() const;
};

struct CancelDownloadAudioEvent {
    QString toString() const { return QStringLiteral("CancelDownloadAudioEvent"); }
};

struct OnHostChangedEvent {
    bool isFirst = false;
    QString toString() const;
};

using BackgroundTaskEvent =
    std::variant<AddBackgroundTaskEvent, RemoveBackgroundTaskEvent, StartServerDataSyncEvent,
                 CancelServerDataSyncEvent, StartOfflineModeCheckEvent, CancelOfflineModeCheckEvent,
                 StartDownloadAudioEvent, CancelDownloadAudioEvent, OnHostChangedEvent>;

// The holder's `add`, handed to the work it starts so that work can list and
// unlist its own tasks.
using BackgroundTaskSink = std::function<void(BackgroundTaskEvent)>;

// The four fields every state of the holder carries.
struct BackgroundTaskFields {
    QList<BackgroundTask> tasks; // newest first
    qint64 downloadCount = 0;    // pending count of the last download entry; 0 once it is removed
    int downloadProgress = 0;    // always 0
    bool useBakHost = false;     // the current server is reached through a backup line

    QString printedAs(const QString& className) const;
    bool operator==(const BackgroundTaskFields&) const = default;
};

struct BackgroundTaskInitial : BackgroundTaskFields {
    QString toString() const { return printedAs(QStringLiteral("BackgroundTaskInitial")); }
    bool operator==(const BackgroundTaskInitial&) const = default;
};
struct BackgroundTaskUpdated : BackgroundTaskFields {
    QString toString() const { return printedAs(QStringLiteral("BackgroundTaskUpdated")); }
    bool operator==(const BackgroundTaskUpdated&) const = default;
};
struct ConnectServerTaskFinished : BackgroundTaskFields {
    QString toString() const { return printedAs(QStringLiteral("ConnectServerTaskFinished")); }
    bool operator==(const ConnectServerTaskFinished&) const = default;
};
struct SyncServerDataTaskFinished : BackgroundTaskFields {
    QString toString() const { return printedAs(QStringLiteral("SyncServerDataTaskFinished")); }
    bool operator==(const SyncServerDataTaskFinished&) const = default;
};
struct SyncServerDataTaskCanceled : BackgroundTaskFields {
    QString toString() const { return printedAs(QStringLiteral("SyncServerDataTaskCanceled")); }
    bool operator==(const SyncServerDataTaskCanceled&) const = default;
};

using BackgroundTaskState = std::variant<BackgroundTaskInitial, BackgroundTaskUpdated, ConnectServerTaskFinished,
                                         SyncServerDataTaskFinished, SyncServerDataTaskCanceled>;

const BackgroundTaskFields& fieldsOf(const BackgroundTaskState& state);

// Whether a synchronisation is listed (the data-sync task is in the list).
bool isBackgroundTaskPending(const BackgroundTaskState& state);

} // namespace vantelo
