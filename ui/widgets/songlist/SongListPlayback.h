#pragma once

#include "core/async/WeakRef.h"
#include "core/platform/NetworkInformation.h"
#include "core/settings/PlayMode.h"
#include "playback/queue/PlayQueue.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace vantelo {

class ServerRegistry;
class SongListPageBase;

// Where a song list's playback goes: the question asked before streaming on
// a mobile network (true to go on), and the player that starts a queue.
struct SongListPlayer {
    std::function<QCoro::Task<bool>()> confirmMobileNetwork;
    std::function<QCoro::Task<>(PlayQueue)> playQueue;
    // The network the songs would stream over; none when not given.
    std::function<ConnectivityResult()> network;
};

// Plays the page's list from row `row` (or from its start) in `mode`. Rows
// count the `folderRows` sub-folders shown before the songs. Stops when the
// list is empty or the mobile network question is declined (device songs
// never ask); warns "No music to play" when no queue comes of it. A page
// closed while the queue is being built plays nothing; `player` is copied
// before the first wait, so the caller's value need not outlive the call.
QCoro::Task<> playSongList(const ServerRegistry& servers, WeakRef<LibraryDatabase> database, SongListPageBase& page,
                           const SongListPlayer& player, std::optional<int> row, PlayMode mode, int folderRows = 0);

// A tap on a song row: in multi-select mode it selects or deselects the row
// and never plays; otherwise it plays the list from that row.
QCoro::Task<> tapSongRow(const ServerRegistry& servers, WeakRef<LibraryDatabase> database, SongListPageBase& page,
                         const SongListPlayer& player, int row, PlayMode mode, int folderRows = 0);

} // namespace vantelo
