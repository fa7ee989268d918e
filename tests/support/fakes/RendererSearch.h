#pragma once

#include "EventLoop.h"
#include "FakeClock.h"
#include "server/dlna/RsDlna.h"

#include <functional>

namespace vantelo::test {

// Finishes a renderer search running on the fake clock: waits until
// `answered` holds (the renderers got their description requests) and every
// description but the `hanging` ones has come back, then moves the clock
// through the search's `seconds` and the grace for late descriptions, and
// waits for `done`.
inline bool finishRendererSearch(FakeClock& clock, const RsDlna& dlna, const std::function<bool()>& answered,
                                 const std::function<bool()>& done, int hanging = 0, int seconds = 3)
{
    if (!waitUntil([&] { return answered() && dlna.pendingDescriptions() == hanging; }))
        return false;
    clock.advance(std::chrono::seconds(seconds) + RsDlna::kDescriptionGrace);
    return waitUntil(done);
}

} // namespace vantelo::test
