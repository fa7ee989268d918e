#pragma once

#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlayerBackend.h"
#include "playback/queue/PlayQueue.h"

#include <QList>
#include <optional>

namespace vantelo {

// What plays, for the views that only show it: the current song, the queue,
// the back ends' state and the announcements of song and queue changes. It
// has no commands; those go to the controller.
class NowPlaying {
public:
    NowPlaying() = default;
    NowPlaying(const NowPlaying&) = delete;
    NowPlaying& operator=(const NowPlaying&) = delete;

    virtual const QueueSong* currentSong() const = 0;
    virtual const PlayQueue* queue() const = 0;
    // The queue's songs in play order; empty without a queue.
    virtual QList<QueueSong> playQueueSongs() const = 0;
    // The back end of the type (the current type when none); none before
    // start-up.
    virtual const PlayerBackend* playerForType(std::optional<PlayerType> type = std::nullopt) const = 0;
    // The speed the current song plays at; 1.0 without a back end.
    virtual double speedInForce() const = 0;
    // The announcements: audioInfo, queue and skipNext events.
    virtual const PlayerEventStream& announcements() const = 0;

protected:
    ~NowPlaying() = default;
};

} // namespace vantelo
