#pragma once

#include "core/settings/ReplayGainSettings.h"

#include <QCoroTask>

namespace vantelo {

class PlayerController;

// Hands the replay gain settings to the back end of the current player type;
// nothing without one. A renderer ignores them (its operation does nothing).
QCoro::Task<> applyReplayGain(const PlayerController& controller, ReplayGainSettings gain);

} // namespace vantelo
