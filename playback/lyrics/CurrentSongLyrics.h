#pragma once

#include "core/async/WeakRef.h"
#include "model/records/LyricsInfo.h"
#include "model/records/LyricsSource.h"
#include "playback/queue/QueueSong.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <functional>
#include <utility>

namespace vantelo {

class PlayerController;

// Looks lyrics up for a song (the server's lyrics interface or the user's
// custom one): which source answered and its candidates, best first.
using LyricsLookup = std::function<QCoro::Task<std::pair<LyricsSource, QList<LyricsInfo>>>(QueueSong)>;

// Gives the queue's current song its lyric pair. The song's own lyrics (from
// the server, or saved earlier) win; only without them is `lookUp` asked, and
// its first result is saved with the song's local state and becomes the song's
// lyrics, unless the user moved on to another song or lyrics arrived
// meanwhile. A failed or empty lookup leaves the song without lyrics. The
// pair follows the player's theme setting "ignoreEmptyLine". Does
// nothing more once `player` is gone.
QCoro::Task<> loadCurrentSongLyrics(QPointer<PlayerController> player, WeakRef<LibraryDatabase> database,
                                    LyricsLookup lookUp,
                                    QueueSong song, RowKey songId);

} // namespace vantelo
