#pragma once

#include "model/records/Song.h"
#include "playback/queue/PlayQueue.h"
#include "playback/queue/SongListPageInfo.h"

#include <optional>

namespace vantelo {

class ServerConfig;

// Whether the queue was started from the list on screen: its id equals the
// list's play source tag (never without a queue).
bool isSameList(const SongListPageInfo& list, const PlayQueue* queue);

// Whether a list page offers to locate: always for the queue's own list;
// otherwise not without a server, nor on Synology Audio Station.
bool offersLocate(const SongListPageInfo& list, const PlayQueue* queue, const ServerConfig* server);

// The loaded row to scroll to: in the queue's own list its current song, in
// any other list the first song never played; the last loaded row when no
// row matches. None with nothing loaded. Logs which of the two it looked for.
std::optional<int> locateRow(const QList<SongEntity>& rows, const SongListPageInfo& list, const PlayQueue* queue);

} // namespace vantelo
