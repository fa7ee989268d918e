/*
 * Keeps the installed playback object in a function-local static, which installing replaces and
 * lookups read as a non-owning pointer.
 */
#include "server/core/PlaybackSide.h"

namespace vantelo {

namespace {
std::shared_ptr<PlaybackSide>& installed()
{
    static std::shared_ptr<PlaybackSide> side;
    return side;
}
} // namespace

PlaybackSide* playbackSide() { return installed().get(); }

void installPlaybackSide(std::shared_ptr<PlaybackSide> side) { installed() = std::move(side); }

} // namespace vantelo
