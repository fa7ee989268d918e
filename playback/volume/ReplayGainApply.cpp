#include "playback/volume/ReplayGainApply.h"

#include "playback/player/PlayerController.h"

namespace vantelo {

QCoro::Task<> applyReplayGain(const PlayerController& controller, ReplayGainSettings gain)
{
    PlayerBackend* backend = controller.playerForType();
    if (!backend)
        co_return;
    // The back end's own operation: it holds nothing of the caller's after this point.
    co_await backend->setReplayGain(gain.enable, gain.preferAlbumGain, gain.preAmplification);
}

} // namespace vantelo
