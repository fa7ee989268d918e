#pragma once

#include "core/async/Lifetime.h"
#include "model/outcome/Outcome.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/lyrics/CurrentSongLyrics.h"
#include "playback/player/CurrentSongCover.h"
#include "playback/player/NowPlaying.h"
#include "playback/player/PlayerBackend.h"
#include "playback/queue/PlayQueue.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace vantelo {

class AppEventBus;
class ConnectivityState;
class DebouncedAction;
class LibraryDatabase;
class SettingsSections;
class SharedUiState;
class SleepTimer;
class Throttler;

// Owns the live play queue and turns commands (play this list, next,
// previous, jump, play mode, output switch) into queue changes and calls on
// the back end of the current player type. Hands the back ends the entry to
// play and decides, when their song ends, whether the queue moves on (play
// mode, sleep timer). Starts the player system once, keeps the play progress
// saved and restores it at the next start.
class PlayerController : public QObject, public NowPlaying {
    Q_OBJECT
public:
    // `playerEvents`: the process-wide stream the current back end's events
    // are forwarded to; `connectivity`: the network the songs stream over;
    // `settings`: the play modes, player options and speeds.
    PlayerController(PlayerEventStream& playerEvents, LibraryDatabase& database, AppEventBus& bus,
                     const ConnectivityState& connectivity, SharedUiState& sharedUiState, SettingsSections& settings,
                     QObject* parent = nullptr);
    ~PlayerController() override;

    // Back ends, in the order local, dlna; before initPlayers.
    void registerBackend(PlayerBackend* backend);
    // The timer that may stop playback at the end of a song; none: songs
    // always move on.
    void setSleepTimer(SleepTimer* timer);
    // A back end about to be destroyed: the controller forgets it, so nothing
    // it does meanwhile reaches a dead player.
    void unregisterBackend(PlayerBackend* backend);

    // Start-up, once: restores the saved queue, initialises the back ends and
    // forwards their events. False when already initialised.
    QCoro::Task<bool> initPlayers();
    bool isInitialized() const { return m_initialized; }

    // Plays a new queue, or toggles play and pause when it is the queue and
    // song already loaded. Requests within 500 ms of an accepted one are dropped.
    // Before the saved queue is restored nothing plays: the outcome "Connecting
    // to the server", for the caller to show.
    QCoro::Task<Outcome> playQueue(PlayQueue queue);
    QCoro::Task<bool> skipToNext(bool manual = false);
    QCoro::Task<> skipNext();
    QCoro::Task<bool> skipToPrevious();
    QCoro::Task<> skipPrevious();
    QCoro::Task<> playSongInQueue(RowKey rowId);
    QCoro::Task<> skipToIndex(int position);
    QCoro::Task<> switchPlayMode(std::optional<PlayMode> mode = std::nullopt, bool cycle = true);
    QCoro::Task<> switchPlayerBackend(OutputDevice choice);
    // The speed the user chose: stored as the remembered long-audio speed or
    // as this run's normal speed, then asked of the current back end (a
    // renderer ignores it). Nothing without a back end.
    QCoro::Task<> setPlaybackSpeed(double speed);
    // The speed the current song plays at: the engine's own, or for a
    // renderer the stored one (the remembered long-audio speed or this run's
    // normal speed). 1.0 without a back end.
    double speedInForce() const override;
    // Reads the current song again (or puts `replacement` in its place) and
    // announces it; its lyrics are loaded alongside, without holding it up.
    QCoro::Task<> queryQueueSongFromDb(std::optional<QueueSong> replacement = std::nullopt);
    // How songs without lyrics get theirs; none: they stay without.
    void setLyricsLookup(LyricsLookup lookUp) { m_lyricsLookup = std::move(lookUp); }
    // How the current song's cover is found and cached; none: songs stay without.
    void setCoverLookup(CoverLookup lookUp) { m_coverLookup = std::move(lookUp); }
    QCoro::Task<> savePlayProgress();
    // At exit: saves even inside the 10 s gap and writes "last_playlist" at once.
    QCoro::Task<> saveOnExit();
    QCoro::Task<QList<OutputDevice>> listPlayerBackends();

    QCoro::Task<> insertSongIntoQueue(int position, QueueSong song);
    QCoro::Task<> removeSongFromQueue(int position);
    // Empties the queue and announces it ("清空播放队列").
    void clearPlayQueue();
    // The login page's reset: empties the queue, stops the current back end
    // and forgets the saved queue ("last_playlist" removed).
    QCoro::Task<> stopAndClearPlayback();

    const PlayQueue* queue() const override { return m_queue ? &*m_queue : nullptr; }
    PlayQueue* mutableQueue() { return m_queue ? &*m_queue : nullptr; }
    const QueueSong* currentSong() const override { return m_queue ? m_queue->currentSong() : nullptr; }
    QList<QueueSong> playQueueSongs() const override;
    const std::optional<QueueSong>& lastSong() const { return m_lastSong; }
    // The back end of the type (current type when none); nullptr before initPlayers.
    PlayerBackend* playerForType(std::optional<PlayerType> type = std::nullopt) const override;
    PlayerType currentPlayerType() const { return m_currentType; }
    // The controller's own stream: audioInfo, queue and skipNext.
    PlayerEventStream& events() { return m_events; }
    const PlayerEventStream& announcements() const override { return m_events; }
    // The application's bus, for what back ends announce to screens.
    AppEventBus& bus() const { return m_bus; }
    const ConnectivityState& connectivity() const { return m_connectivity; }
    // The settings sections the player was built with, for the parts that follow it.
    SettingsSections& settings() const { return m_settings; }
    bool loopModeEnabled() const;
    // The song's long-audio progress, kept before the song is left.
    QCoro::Task<> keepLongAudioProgress();

private:
    QCoro::Task<> startQueue(PlayQueue queue);
    QCoro::Task<> reportSongLeft();
    // Seeks to the start of the song when `position` is the current one
    // (playing) or none (paused); otherwise moves there. Whether it moved on.
    QCoro::Task<bool> stepTo(std::optional<int> position);
    QCoro::Task<> moveTo(int position, bool fade);
    QCoro::Task<> resumeIfPaused();
    QCoro::Task<> saveProgress(bool exiting);
    void forwardBackendEvents(PlayerBackend* backend);
    // Sets every back end's entry to the current song.
    void handEntry();
    // The current back end's output stopped answering: back to this computer, paused.
    QCoro::Task<> onOutputLost(QPointer<PlayerBackend> lost);
    QCoro::Task<> onSongEnded(QPointer<PlayerBackend> backend, bool completed);
    void publishQueue();
    void publishAudioInfo();
    // Announces the current song again once `loading` (its lyrics or cover,
    // still under way) is done, when it is still the song `rowId`.
    QCoro::Task<> announceWhenLoaded(QCoro::Task<> loading, RowKey rowId);
    void restoreSavedQueue(QList<QueueSong> songs, PlayQueue saved);
    QCoro::Task<> onSongsUpdated(QList<Song> songs);
    QCoro::Task<> onDurationChanged(PlaybackDuration duration);
    PlaybackDuration currentLength(const PlayerBackend& backend) const;
    void onAudioInfoForLongAudio(const std::optional<QueueSong>& song);
    QCoro::Task<> readLongAudioProgress(RowKey rowId, qint64 length);
    // Every wait on work outside the controller (back ends, the database)
    // goes through m_lifetime.guarded: one that ends after the controller is
    // gone unwinds its coroutine instead of resuming it, and with it every
    // caller inside the controller.
    Lifetime m_lifetime;
    PlayerEventStream& m_playerEvents;
    LibraryDatabase& m_database;
    SharedUiState& m_sharedUiState;
    SettingsSections& m_settings;
    AppEventBus& m_bus;
    const ConnectivityState& m_connectivity;
    PlayerEventStream m_events;
    std::vector<PlayerBackend*> m_backends;
    QPointer<SleepTimer> m_sleepTimer;
    PlayerType m_currentType = PlayerType::local;
    bool m_initialized = false;
    std::optional<PlayQueue> m_queue;
    std::optional<QueueSong> m_lastSong;
    std::optional<PlayQueue> m_savedQueue;
    std::optional<qint64> m_lastSaveMs; // monotonic
    Throttler* m_playThrottle;
    DebouncedAction* m_saveDebounce;
    double m_normalSpeed = 1.0;
    std::optional<RowKey> m_longAudioSongId;
    std::optional<qint64> m_pendingLongAudioSeconds;
    LyricsLookup m_lyricsLookup;
    CoverLookup m_coverLookup;
};

} // namespace vantelo
