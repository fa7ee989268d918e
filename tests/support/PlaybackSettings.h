#pragma once

#include "core/settings/SettingsSections.h"

namespace vantelo::test {

// The settings sections the player reads, filled at their defaults except: no
// fades (each would add 0.45 s of timed volume steps), no playing page, and
// streamed songs saved only when asked.
inline void usePlaybackTestSettings(SettingsSections& sections, bool saveWhenStreaming = false)
{
    PlayerSettings player;
    player.volumeFadeInOut = false;
    sections.player.set(player);
    sections.playMode.set(PlayModeSettings{});
    TransformSettings transform;
    transform.saveWhenStreaming = saveWhenStreaming;
    sections.transform.set(transform);
    sections.replayGain.set(ReplayGainSettings{});
    OtherSettings other;
    other.autoOpenPlayingPage = false;
    sections.other.set(other);
}

} // namespace vantelo::test
