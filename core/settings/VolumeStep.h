#pragma once

#include "core/settings/PlayerSettings.h"
#include "core/settings/SectionHolder.h"

#include <optional>

namespace vantelo {

// One volume step: ±0.1, kept inside 0.0..1.0, with values within a millionth
// of either end snapped to it.
double stepVolume(double volume, bool up);

// A volume change carries an absolute volume or a step direction. Gives the
// new volume (from `currentVolume` of the active output for a step), or
// nothing when the change carries neither.
std::optional<double> volumeAfterChange(std::optional<double> absolute, std::optional<bool> stepUp,
                                        double currentVolume);

// Stores the volume of the active output ("localVolume" or "dlnaVolume") and
// saves the player settings; the caller publishes it and applies it to the player.
void storeVolume(SectionHolder<PlayerSettings>& player, bool localOutput, double volume);

} // namespace vantelo
