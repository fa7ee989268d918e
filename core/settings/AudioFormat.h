#pragma once

#include "core/settings/SettingsJson.h"

namespace vantelo {

// Target format of server transcoding; `origin` means no transcoding.
enum class AudioFormat { origin, mp3, aac, opus };

template<>
struct EnumNames<AudioFormat> {
    static constexpr std::array<std::string_view, 4> names{"origin", "mp3", "aac", "opus"};
};

} // namespace vantelo
