#pragma once

#include "model/outcome/Outcome.h"
#include "playback/events/PlaybackEnums.h"

#include <QCoroTask>
#include <QObject>

namespace vantelo {

class AppEventBus;
class LibraryDatabase;
class NativeHttpClientHolder;
class NowPlaying;
class PlaybackSystem;
class PlayerController;
class PlayerEventStream;
class ServerRegistry;
class SettingsSections;
class SleepTimer;

// What the bars, the queue panel and the speed dialog reach of playback: the
// controller, the process-wide player stream, the sleep timer, and the
// commands their buttons send. Every command goes to the back end of the
// current player type and does nothing while there is none. QML finds it
// among the state holders by its class name.
class NowPlayingServices : public QObject {
    Q_OBJECT
public:
    NowPlayingServices(PlaybackSystem& playback, const ServerRegistry& servers, LibraryDatabase& database,
                       QObject* parent = nullptr);
    NowPlayingServices(PlayerController& controller, PlayerEventStream& playerEvents, SleepTimer& sleepTimer,
                       const ServerRegistry& servers, LibraryDatabase& database, QObject* parent = nullptr);

    PlayerController& controller() const { return m_controller; }
    // What plays, for the views that only show it.
    const NowPlaying& nowPlaying() const;
    AppEventBus& bus() const;
    SettingsSections& settings() const;
    const PlayerEventStream& playerEvents() const { return m_playerEvents; }
    const SleepTimer& sleepTimer() const { return m_sleepTimer; }
    const ServerRegistry& servers() const { return m_servers; }
    LibraryDatabase& database() const { return m_database; }

    // Pause while playing (a renderer also while it is transitioning), else play.
    QCoro::Task<> togglePlayPause();
    QCoro::Task<> playNext();
    QCoro::Task<> playPrevious();
    // "rewindSeconds" back, never before the start.
    QCoro::Task<> seekBack();
    // 30 s ahead, never past the end.
    QCoro::Task<> seekForward();
    QCoro::Task<> seekTo(PlaybackDuration position);
    // The television seek bar's confirm: `offset` from where the song is now
    // (never before the start or past the end), then plays when paused.
    QCoro::Task<> seekByThenPlay(PlaybackDuration offset);
    QCoro::Task<> switchPlayMode();
    // The queue position in play order: the current one toggles pause,
    // another one starts playing there.
    QCoro::Task<> playQueuePosition(int position);
    QCoro::Task<> removeQueuePosition(int position);
    QCoro::Task<> setPlaybackSpeed(double speed);
    // Sets the current song's star to `star` on the server; answers the
    // outcome to show on failure. Nothing without a current song.
    QCoro::Task<Outcome> starCurrentSong(bool star);
    // The favourite button of the now-playing screens: the current song's
    // star becomes the opposite of what the song holds; a refusal shows no
    // "Operation failed" (the not-connected warning still shows).
    QCoro::Task<Outcome> toggleCurrentSongStarQuietly();
    // The client lyric confirmations go out through (the lyric offset panel's save).
    void setOutsideHttp(NativeHttpClientHolder* http) { m_http = http; }
    // Keeps the lyric offset of the current song (confirmed with the lyrics
    // service when one is configured); answers the offset in force afterwards
    // and the outcome for the caller to show.
    QCoro::Task<WithOutcome<qint64>> saveLyricsOffset(qint64 offsetMs);

private:
    PlayerController& m_controller;
    PlayerEventStream& m_playerEvents;
    SleepTimer& m_sleepTimer;
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    NativeHttpClientHolder* m_http = nullptr;
};

} // namespace vantelo
