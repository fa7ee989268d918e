#pragma once

#include "core/settings/SettingsJson.h"

namespace vantelo {

// The media engine's "audio-format" choice.
enum class MpvAudioFormat { u8, s16, s32, float_ };

template<>
struct EnumNames<MpvAudioFormat> {
    static constexpr std::array<std::string_view, 4> names{"u8", "s16", "s32", "float"};
};

// The media engine's audio output driver ("ao").
enum class MpvAudioOutDriver { auto_, audioTrack, openSLES, audioUnit, avFoundation, coreAudio, wasapi, openAL };

template<>
struct EnumNames<MpvAudioOutDriver> {
    static constexpr std::array<std::string_view, 8> names{"auto",         "audioTrack", "openSLES", "audioUnit",
                                                           "avFoundation", "coreAudio",  "wasapi",   "openAL"};
};

} // namespace vantelo
