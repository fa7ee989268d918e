#pragma once

#include <optional>

namespace vantelo {

// What the rotating disc does: turns on from its angle, holds its angle, or
// stops back at the start angle.
enum class DiscMotion { turn, hold, reset };

// Power save or the square style stop and reset it; otherwise it turns while
// playing and holds while not.
DiscMotion discMotion(bool playing, bool circleStyle, bool powerSave);

// Whether the display is kept awake: only while the page is shown on its last
// (lyrics) tab and music plays. None when "autoKeepScreenOn" is off: the
// lock is then left as it is.
std::optional<bool> keepAwakeWanted(bool autoKeepScreenOn, bool pageShown, int tabIndex, int tabCount, bool playing);

// The circles of the rotating disc in a square of `side`: the disc, its
// filled backing, the disc picture inside it, the cover, and the cover's
// inset from the disc's edge.
struct DiscGeometry {
    double disc = 0;
    double backing = 0;
    double inner = 0;
    double cover = 0;
    double inset = 0;
    bool operator==(const DiscGeometry&) const = default;
};
DiscGeometry discGeometry(double side);

} // namespace vantelo
