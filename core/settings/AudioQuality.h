#pragma once

#include "core/settings/SettingsJson.h"

namespace vantelo {

// Streaming and download quality, stored by index.
enum class AudioQuality { origin = 0, high = 1, standard = 2, low = 3, higher = 4, unknown = 5 };

template<>
struct EnumNames<AudioQuality> {
    static constexpr std::array<std::string_view, 6> names{"origin", "high", "standard", "low", "higher", "unknown"};
};

} // namespace vantelo
