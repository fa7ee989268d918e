#include "library/actions/PlayRequests.h"

#include "core/logging/Log.h"
#include "core/platform/Connectivity.h"
#include "core/settings/TransformSettings.h"
#include "core/text/Toasts.h"
#include "library/actions/ActionMessages.h"
#include "playback/player/PlaybackMessages.h"

namespace vantelo {

Throttler& playbackThrottle()
{
    static auto* throttle = new Throttler(std::chrono::milliseconds(500));
    return *throttle;
}

void runWhenServerReady(const BuiltPlayQueue& queue)
{
    PlaybackSide* playback = playbackSide();
    if (!playback || !playback->serverReady()) {
        dismissLoading();
        showInfoToast(msg::connectingToServer.text());
        return;
    }
    playbackThrottle().run(queue.play);
}

QCoro::Task<> startPlayRequest(PlayRequest request)
{
    if (request.isOriginClosed && request.isOriginClosed())
        co_return;
    PlaybackSide* playback = playbackSide();
    if (!playback)
        co_return;
    if (!transformSettings().allowMobileStream && currentConnectivity() == ConnectivityResult::mobile
        && !co_await playback->confirmMobileNetworkPlayback())
        co_return;
    if (!co_await playback->requestAudioPermission()) {
        logWarning(QStringLiteral("No audio permission"));
        showWarningToast(msg::noPermission.text());
        co_return;
    }
    if (!co_await playback->requestNotificationPermission())
        logWarning(QStringLiteral("No notification permission"));

    const LoadingGuard loading = showLoading();
    const std::optional<BuiltPlayQueue> queue = co_await playback->buildPlayQueue(std::move(request));
    if (queue && queue->size > 0)
        runWhenServerReady(*queue);
}

} // namespace vantelo
