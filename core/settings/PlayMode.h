#pragma once

#include "core/settings/SettingsJson.h"

namespace vantelo {

// How a play queue proceeds: sequential, shuffled, or repeating the current song.
enum class PlayMode { all, shuffle, one };

template<>
struct EnumNames<PlayMode> {
    static constexpr std::array<std::string_view, 3> names{"all", "shuffle", "one"};
};

} // namespace vantelo
