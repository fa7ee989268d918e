#pragma once

#include "playback/queue/QueueSong.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace vantelo {

class PlayerController;

// Where a song's cover was found: the address it came from and its cached file.
struct SongCover {
    std::optional<QString> url;
    std::optional<QString> file;
};

// Finds a song's cover and caches it (its album's cover or its own, as the
// song's server gives covers). Failures reach the caller.
using CoverLookup = std::function<QCoro::Task<SongCover>(QueueSong)>;

// Gives the queue's current song its cover address and cached cover file,
// unless it has a cached file already or the user moved on to another song
// meanwhile. A failed lookup is logged and leaves the song without a cover.
// Does nothing more once `player` is gone.
QCoro::Task<> loadCurrentSongCover(QPointer<PlayerController> player, CoverLookup lookUp, QueueSong song);

} // namespace vantelo
