/*
 * Pure functions of their arguments, keeping no state, that settle the disc's motion and sizes and
 * the wish to stay awake.
 */
#include "ui/nowplaying/NowPlayingRules.h"

#include <algorithm>

namespace vantelo {

DiscMotion discMotion(bool playing, bool circleStyle, bool powerSave)
{
    if (powerSave || !circleStyle)
        return DiscMotion::reset;
    return playing ? DiscMotion::turn : DiscMotion::hold;
}

std::optional<bool> keepAwakeWanted(bool autoKeepScreenOn, bool pageShown, int tabIndex, int tabCount, bool playing)
{
    if (!autoKeepScreenOn)
        return std::nullopt;
    return pageShown && tabIndex == tabCount - 1 && playing;
}

// A side of 300 gives disc 252, backing 243, inner 232, cover 162.4 and inset 44.8; tiny sides
// stop at 0.
DiscGeometry discGeometry(double side)
{
    const double disc = std::max(0.0, side - 48);
    const double inner = std::max(0.0, disc - 20);
    const double cover = 0.7 * inner;
    return {disc, std::max(0.0, disc - 9), inner, cover, (disc - cover) / 2};
}

} // namespace vantelo
