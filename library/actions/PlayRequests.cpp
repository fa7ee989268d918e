/*
 * Passes a play request through its checks one after another and hands the player a queue once
 * they are done. A request that is stopped on the way has not reached the player's `playQueue`.
 */
#include "library/actions/PlayRequests.h"

#include "core/logging/Log.h"
#include "core/platform/Connectivity.h"
#include "core/settings/SettingsSections.h"
#include "library/actions/ActionMessages.h"
#include "playback/player/PlayerController.h"
#include "playback/service/PlayQueueBuilder.h"
#include "playback/service/PlayServiceBloc.h"

namespace vantelo {

QCoro::Task<Outcome> startPlayRequest(PlayerController& player, WeakRef<LibraryDatabase> database,
                                      PlayRequestPrompts prompts, PlayRequest request)
{
    // Asked once, before the prompts; a page closed later does not stop the request.
    if (request.isOriginClosed && request.isOriginClosed())
        co_return Outcome::none();
    const ConnectivityResult network = player.connectivity().current();
    const bool allowed =
        co_await mobileStreamingAllowed(player.settings().transform, network, prompts.confirmMobileNetworkPlayback);
    if (!allowed)
        co_return Outcome::none();
    // An empty prompt function is skipped and counts as permission given.
    if (prompts.requestAudioPermission && !co_await prompts.requestAudioPermission()) {
        logWarning(QStringLiteral("No audio permission"));
        co_return Outcome::warning(msg::noPermission.text());
    }
    if (prompts.requestNotificationPermission && !co_await prompts.requestNotificationPermission())
        logWarning(QStringLiteral("No notification permission"));

    // Moves just the song list out; the request's other fields stay readable in the same call.
    std::optional<PlayQueue> queue =
        co_await buildPlayQueue(database, player.settings().player, std::move(request.songs), request.pageInfo,
                                request.playMode, request.startIndex);
    if (!queue || queue->songs().isEmpty())
        co_return Outcome::none();
    co_return co_await player.playQueue(std::move(*queue));
}

} // namespace vantelo
