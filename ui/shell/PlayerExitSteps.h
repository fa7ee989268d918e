#pragma once

#include "ui/shell/ExitSequence.h"

namespace vantelo {

class MediaSessionHandler;
class PlayerController;

// The exit steps over this run's player: the current back end stops (a
// renderer pauses), the media session goes idle, and the queue with the
// position is saved at once, inside the usual gap between saves too.
ExitSteps playerExitSteps(PlayerController& controller, MediaSessionHandler& session, std::function<void()> quit);

} // namespace vantelo
