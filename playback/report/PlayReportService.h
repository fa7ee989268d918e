#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"
#include "core/time/Clock.h"
#include "core/time/Timer.h"
#include "model/records/RowId.h"
#include "playback/events/PlayReportEvent.h"
#include "server/records/ServerConfig.h"
#include "playback/report/DownloadCancelHandle.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <optional>

namespace vantelo {

class AppEventBus;
class LibraryDatabase;
class NativeHttpClientHolder;
class PlayerController;
class PlayerEventStream;
struct QueueSong;
class ServerRegistry;

// Keeps the music server informed of what plays: progress reports every 10 s
// while playing and on pause, speed and song changes; a play counted once
// enough of a song was heard (on the server and in the local play count);
// the next song's stream touched once a minute so the server can prepare it,
// and downloaded into the song cache once the current song's stream was
// served in full. Lives for the run.
class PlayReportService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kReportInterval{10};
    static constexpr std::chrono::seconds kNotifyInterval{60};
    static constexpr std::chrono::seconds kSubmitQuietTime{10};

    // Subscribes to `playerEvents` (the process-wide stream) and `bus`, and
    // clears the partial downloads a previous run left in the song cache
    // (`transform`: the song cache folder and the streaming options).
    PlayReportService(PlayerController& controller, const PlayerEventStream& playerEvents, AppEventBus& bus,
                      const ServerRegistry& servers, LibraryDatabase& database, NativeHttpClientHolder& http,
                      SectionHolder<TransformSettings>& transform, QObject* parent = nullptr);
    ~PlayReportService() override;

    // Reports the tracked song's progress (not a play) to its server.
    QCoro::Task<> reportPlaybackState();
    // Counts a play of the report's song when it was heard long enough.
    QCoro::Task<> submitPlay(PlayReportEvent report);
    // Touches the next song's stream address (HEAD), unless songs are saved while streaming.
    QCoro::Task<> serverNotify();
    // Downloads the next song into the song cache once `rowKey` (the current
    // song's) was streamed in full.
    QCoro::Task<> precacheNextSong(RowKey rowKey);

    // Whether the report counts as a play: a song over 30 s heard for more
    // than 3 whole minutes or more than half its length.
    static bool countsAsPlayed(std::chrono::microseconds position, std::chrono::microseconds duration);

private:
    struct PrecacheTask {
        QString file;
        DownloadCancelHandle cancel;
    };

    void onPlaying(bool playing);
    void onSong(const std::optional<QueueSong>& song);
    void onTick();
    void track(const QueueSong& song);
    // `server`: the report's server, looked up (with its client) by submitPlay.
    QCoro::Task<> finishSubmission(ServerConfigPtr server, PlayReportEvent report);

    PlayerController& m_controller;
    AppEventBus& m_bus;
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    NativeHttpClientHolder& m_http;
    SectionHolder<TransformSettings>& m_transform;

    bool m_finished = false;
    bool m_submitting = false;
    std::optional<QString> m_trackedServerId;
    std::optional<ItemId> m_trackedItemId;
    std::optional<ItemId> m_lastSubmittedItemId;
    Clock::Duration m_lastReport;
    Clock::Duration m_lastNotify;
    QHash<RowKey, PrecacheTask> m_precacheTasks;
    Timer m_tick;
};

} // namespace vantelo
