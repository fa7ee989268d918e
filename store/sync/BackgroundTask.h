#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vantelo {

// The kinds of work the background task holder shows; the task list holds at
// most one task of each kind. Only connectServer, downloadAudio, loadingData
// and the three per-entity sync kinds are ever listed; the panel still has a
// label for the other four.
enum class BackgroundTaskType {
    connectServer = 0,
    loadingHomeData = 1,
    downloadAudio = 2,
    serverStatus = 3,
    loadingData = 4,
    loadingPlaylistData = 5,
    loadingFavoriteData = 6,
    loadingAlbum = 7,
    loadingArtist = 8,
    loadingSong = 9,
};

// "BackgroundTaskType.loadingData" and the like.
QString toString(BackgroundTaskType type);

// One entry of the task list.
struct BackgroundTask {
    BackgroundTaskType type = BackgroundTaskType::connectServer;
    // The task carries its own progress (the download entry, the per-entity sync tasks).
    bool hasDetail = false;
    bool inProgress = true;
    // Rows waiting in the download queue; 0 for other tasks.
    qint64 pendingCount = 0;
    std::optional<QString> progressLabel;
    // The screen the panel opens for the task ("/downloads").
    std::optional<QString> targetRoute;

    QString toString() const;
    bool operator==(const BackgroundTask&) const = default;
};

// Whether the task list is worth opening: some task carries its own progress.
bool taskListOpens(const QList<BackgroundTask>& tasks);

// The host check's task and the whole synchronisation's task.
BackgroundTask connectServerTask();
BackgroundTask dataSyncTask();
// A per-entity sync task (loadingSong, loadingAlbum, loadingArtist) showing `label`.
BackgroundTask syncPassTask(BackgroundTaskType type, const QString& label);

} // namespace vantelo
