/*
 * Picks the next queue position by tests whose order matters: repeating one song is decided before
 * the end of the queue is looked at. Shuffle gets no case of its own here.
 */
#include "core/settings/NextQueueIndex.h"

namespace vantelo {

std::optional<int> nextQueueIndex(int queueSize, std::optional<int> currentIndex, PlayMode mode, bool loopMode,
                                  bool manual)
{
    if (queueSize <= 0)
        return std::nullopt;
    if (!currentIndex)
        return 0;
    if (mode == PlayMode::one && !manual)
        return *currentIndex;
    if (*currentIndex + 1 < queueSize)
        return *currentIndex + 1;
    // With 3 songs and index 2, a manual skip wraps to 0.
    if (loopMode || manual)
        return 0;
    return std::nullopt;
}

} // namespace vantelo
