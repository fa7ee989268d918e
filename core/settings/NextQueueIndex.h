#pragma once

#include "core/settings/PlayMode.h"

#include <optional>

namespace vantelo {

// The queue position after the current one: 0 without a current song; the
// same song again when mode one advances by itself; the next song; at the end
// the first when "loopMode" is on or the skip is manual, otherwise none (stop).
std::optional<int> nextQueueIndex(int queueSize, std::optional<int> currentIndex, PlayMode mode, bool loopMode,
                                  bool manual);

} // namespace vantelo
