#pragma once

namespace vantelo {

// Published on the application bus when playback could not open a sound
// output (`missing`), and again once sound plays (`missing` false).
struct SoundDeviceState {
    bool missing = false;
    bool operator==(const SoundDeviceState&) const = default;
};

} // namespace vantelo
