/*
 * Works out the volume after a step or an absolute change, and saves it for the output in use.
 */
#include "core/settings/VolumeStep.h"

#include "core/settings/SettingsSections.h"

#include <algorithm>
#include <cmath>

namespace vantelo {

double stepVolume(double volume, bool up)
{
    constexpr double kEpsilon = 0.000001;
    double result = std::clamp(volume + (up ? 0.1 : -0.1), 0.0, 1.0);
    // Steps of 0.1 gather rounding error: ten steps up from 0.0 add up to 0.9999999999999999,
    // which is snapped to exactly 1.0 here.
    if (result < kEpsilon)
        result = 0.0;
    else if (std::abs(1.0 - result) < kEpsilon)
        result = 1.0;
    return result;
}

std::optional<double> volumeAfterChange(std::optional<double> absolute, std::optional<bool> stepUp,
                                        double currentVolume)
{
    // A step wins when both are given; an absolute volume is passed on as it came.
    if (stepUp)
        return stepVolume(currentVolume, *stepUp);
    return absolute;
}

void storeVolume(SectionHolder<PlayerSettings>& player, bool localOutput, double volume)
{
    if (localOutput)
        player.get().localVolume = volume;
    else
        player.get().dlnaVolume = volume;
    saveSection(player);
}

} // namespace vantelo
