#pragma once

#include "core/settings/LyricsSettings.h"
#include "playback/lyrics/LyricsLines.h"
#include "playback/session/MediaSessionState.h"

#include <QCoroTask>
#include <QObject>
#include <optional>
#include <stdexcept>

namespace vantelo {

class NowPlayingSurfaces;
class PlayerBackend;
class PlayerController;
struct QueueSong;

// A session request or publication made before the player has a back end.
class NoPlayerBackendError : public std::runtime_error {
public:
    NoPlayerBackendError() : std::runtime_error("the player has no back end yet") {}
};

// The media session's buttons that a click can mean.
enum class MediaButton { media, next, previous };

// The lyric summary kept for a picture-in-picture lyric display (none on this platform).
struct PipLyricsRecord {
    bool playing = false;
    std::optional<QString> coverUri;
    std::optional<QString> currentLine = QString();
    std::optional<QString> nextLine;
    QVariantMap toMap() const;
    bool operator==(const PipLyricsRecord&) const = default;
};

// The application's side of the system media session: turns the system's
// transport requests into calls on the player controller and the current back
// end, and publishes the playback state and the now-playing item the system
// shows. Created once by startMediaSession; lives for the run.
class MediaSessionHandler : public QObject {
    Q_OBJECT
public:
    // `surfaces`: refreshed after each publication; may be null.
    MediaSessionHandler(PlayerController& controller, NowPlayingSurfaces* surfaces, QObject* parent = nullptr);

    const MediaPlaybackState& playbackState() const { return m_state; }
    const std::optional<MediaItem>& mediaItem() const { return m_item; }
    void setMediaItem(std::optional<MediaItem> item);
    const PipLyricsRecord& pipLyrics() const { return m_pipLyrics; }
    void setPipLyrics(PipLyricsRecord record) { m_pipLyrics = std::move(record); }

    // System requests. Each fails with NoPlayerBackendError, changing
    // nothing, while the player has no back end.
    QCoro::Task<> play();
    QCoro::Task<> pause();
    QCoro::Task<> stop();
    QCoro::Task<> onNotificationDeleted();
    QCoro::Task<> onTaskRemoved();
    QCoro::Task<> skipToNext();
    QCoro::Task<> skipToPrevious();
    QCoro::Task<> fastForward();
    QCoro::Task<> rewind();
    QCoro::Task<> seek(PlaybackDuration position);
    QCoro::Task<> setSpeed(double speed);
    QCoro::Task<> click(MediaButton button);

    // Publishes the playback state read from the current back end and the
    // queue, then refreshes the desktop surfaces.
    void publishPlaybackState();
    void updateMediaSession();

    // Rewrites the now-playing item for a new lyric line (title, artist,
    // "current_lyrics"), feeds the strip, then publishes the playback state.
    // Lines of another song than the current one change nothing.
    void publishCurrentLyrics(const LyricsLines& lines);

    // The whole seconds of the last position event and of its song length.
    void notePosition(PlaybackDuration progress, PlaybackDuration total);
    qint64 lastProgressSecond() const { return m_lastProgressSecond; }
    qint64 lastLengthSecond() const { return m_lastLengthSecond; }

signals:
    void playbackStateChanged();
    void mediaItemChanged();

private:
    PlayerBackend& requireBackend() const;
    void publishState(MediaPlaybackState state);

    PlayerController& m_controller;
    NowPlayingSurfaces* m_surfaces;
    MediaPlaybackState m_state;
    std::optional<MediaItem> m_item;
    std::optional<QString> m_lastStatusBarSongId;
    qint64 m_lastProgressSecond = 0;
    qint64 m_lastLengthSecond = 0;
    PipLyricsRecord m_pipLyrics;
};

// Stops what a back end plays: a renderer is paused, keeping its place for
// the user to go on from; the local engine stops.
QCoro::Task<> haltPlayerBackend(PlayerBackend& backend);
// The controls offered for the controller's queue and current back end.
QList<MediaControl> mediaSessionControls(const PlayerController& controller, const PlayerBackend& backend);
// Positions of the controls a compact view shows.
QList<int> compactActionIndices(const QList<MediaControl>& controls);
// 30 s ahead, never past the song's end.
QCoro::Task<> seekForwardStep(PlayerBackend& backend);
// `step` back, never before the start.
QCoro::Task<> seekBackwardStep(PlayerBackend& backend, PlaybackDuration step);
MediaItem songToMediaItem(const QueueSong& song);
// The back end's state as the session shows it: playing, position, speed.
bool sessionPlaying(const PlayerBackend& backend);
double sessionSpeed(const PlayerBackend& backend);

} // namespace vantelo
