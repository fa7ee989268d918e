#pragma once

#include "core/settings/SettingsJson.h"

namespace vantelo {

// The media engine's "audio-format" choice.
enum class MpvAudioFormat { u8, s16, s32, float_ };

template<>
struct EnumNames<MpvAudioFormat> {
    static constexpr std::array<std::string_view, 4> names{"u8", "s16", "s32", "float"};
};

// The media engine's audio output driver ("ao"). The Linux desktop drivers
// come last so stored names and indices of the others stay.
enum class MpvAudioOutDriver {
    auto_, audioTrack, openSLES, audioUnit, avFoundation, coreAudio, wasapi, openAL, pipewire, pulse, alsa
};

template<>
struct EnumNames<MpvAudioOutDriver> {
    static constexpr std::array<std::string_view, 11> names{"auto",      "audioTrack", "openSLES", "audioUnit",
                                                            "avFoundation", "coreAudio", "wasapi", "openAL",
                                                            "pipewire",  "pulse",      "alsa"};
};

} // namespace vantelo
