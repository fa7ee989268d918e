#pragma once

#include "model/records/LyricsInfo.h"
#include "model/records/Song.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace vantelo {

// A request to play songs, as a song list hands it over.
struct PlayRequest {
    QList<Song> songs;
    int startIndex = 0;
    // Whether the side that asked is already gone (a closed page); such a
    // request is dropped.
    std::function<bool()> isOriginClosed;
};

// A play queue built from a request, as the server side sees it: its length
// and the action that loads and plays it (or toggles play and pause when it
// is already the loaded queue).
struct BuiltPlayQueue {
    qsizetype size = 0;
    std::function<void()> play;
};

// What the server-backed actions and the login flow need of playback and of
// the screens around it. Start-up installs the application's one object;
// until then there is no queue, no player and the server counts as not ready.
class PlaybackSide {
public:
    virtual ~PlaybackSide() = default;

    // Empties the global play queue.
    virtual void clearPlayQueue() = 0;
    // Stops the back end of the current player type; nothing when there is none.
    virtual void stopCurrentPlayer() = 0;
    // The current song of the play queue (its row id is the queue entry's
    // key); none when the queue is empty.
    virtual std::optional<SongEntity> currentSong() const = 0;
    // Reads the current queue song again from the library (its starred state changed).
    virtual QCoro::Task<> reloadCurrentQueueSong() = 0;
    // False until the last play queue has been restored at start-up.
    virtual bool serverReady() const = 0;
    // The queue to play for a request, or none.
    virtual QCoro::Task<std::optional<BuiltPlayQueue>> buildPlayQueue(PlayRequest request) = 0;
    // The full lyrics text of a chosen candidate.
    virtual QCoro::Task<QString> loadLyrics(LyricsInfo candidate) = 0;

    // The questions asked before playback starts: the mobile network
    // confirmation dialog, the audio and the notification permission; each
    // yields true to go on.
    virtual QCoro::Task<bool> confirmMobileNetworkPlayback() = 0;
    virtual QCoro::Task<bool> requestAudioPermission() = 0;
    virtual QCoro::Task<bool> requestNotificationPermission() = 0;
};

// The installed object, or nullptr before start-up installed one.
PlaybackSide* playbackSide();
// Replaces the installed object (start-up; tests install fakes).
void installPlaybackSide(std::shared_ptr<PlaybackSide> side);

} // namespace vantelo
