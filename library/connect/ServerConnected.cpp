/*
 * Runs the steps that follow a server connection and wires their player part. onServerConnected
 * reaches everything through the functions in its services, so those it calls must be filled
 * beforehand: an empty std::function throws.
 */
#include "library/connect/ServerConnected.h"

#include "core/settings/SettingsSections.h"
#include "playback/player/PlayerBackend.h"
#include "playback/player/PlayerController.h"
#include "playback/player/PlaybackSystem.h"

#include <QPointer>

namespace vantelo {

void useServerConnectedPlayer(ServerConnectedServices& services, PlaybackSystem& playback)
{
    // The pointer turns null when the controller is destroyed; the checks then answer false and
    // play does nothing. The restore refers to playback itself, which must outlive it.
    const QPointer<PlayerController> controller(&playback.controller());
    // Start-up has begun the player's one start; its restore is claimed here.
    services.restorePlayQueue = [&playback] { return playback.restorePlayQueue(); };
    services.hasCurrentSong = [controller] { return controller && controller->currentSong() != nullptr; };
    services.autoPlayOnStart = [controller] {
        return controller && controller->settings().player.get().autoPlayOnStart;
    };
    services.play = [controller]() -> QCoro::Task<> {
        PlayerBackend* backend = controller ? controller->playerForType() : nullptr;
        if (backend)
            co_await backend->play();
    };
}

// Taking services by value keeps the functions alive across the waits.
QCoro::Task<> onServerConnected(ServerConnectedServices services)
{
    services.homeData(kLoadPlaylistsAndRecommend);
    services.backgroundTasks(StartDownloadAudioEvent{true});
    services.backgroundTasks(StartServerDataSyncEvent{false, nullptr});

    const bool restored = co_await services.restorePlayQueue();
    // Asked after the restore, since that can give the queue its current song.
    if (!restored || !services.autoPlayOnStart() || !services.hasCurrentSong())
        co_return;
    const bool play = co_await services.askAutoPlay();
    if (!play)
        co_return;
    co_await services.play();
    services.raiseNowPlayingFlag();
}

} // namespace vantelo
