#pragma once

#include "library/home/HomeDataBloc.h"
#include "store/sync/BackgroundTaskEvents.h"

#include <QCoroTask>
#include <functional>

namespace vantelo {

class PlaybackSystem;

// The Auto Play question: counts down from 3 and answers true by itself, or
// false when the user cancels. The shell shows it through its dialog host.
using AutoPlayQuestion = std::function<QCoro::Task<bool>()>;

// What the start-up after a connection reaches; the shell fills it from the
// application's state holders, the player and its dialogs.
struct ServerConnectedServices {
    std::function<void(HomeDataEvent)> homeData;
    BackgroundTaskSink backgroundTasks;
    // Restores the last play queue; false when it skipped the restore.
    std::function<QCoro::Task<bool>()> restorePlayQueue;
    // The queue has a current song.
    std::function<bool()> hasCurrentSong;
    // The player settings' "autoPlayOnStart" as it stands now.
    std::function<bool()> autoPlayOnStart;
    // The play command of the current playback back end, if there is one.
    std::function<QCoro::Task<>()> play;
    AutoPlayQuestion askAutoPlay;
    // Raises the global now-playing flag (opens the now-playing page).
    std::function<void()> raiseNowPlayingFlag;
};

// The wiring of the player's part: the restore that start-up's start of the
// player system made (claimed once), its current song, its "autoPlayOnStart"
// and the play command of the current back end.
void useServerConnectedPlayer(ServerConnectedServices& services, PlaybackSystem& playback);

// Once per connection: reloads the home data, starts the automatic downloads
// and the library sync (neither awaited), restores the play queue and, with
// "autoPlayOnStart" and a current song, asks the Auto Play question; a yes
// plays and shows the now-playing page.
QCoro::Task<> onServerConnected(ServerConnectedServices services);

} // namespace vantelo
