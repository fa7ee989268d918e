#pragma once

#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/TransformSettings.h"

namespace vantelo::test {

// The settings sections the player reads, at their defaults except: no
// fades (each would add 0.45 s of timed volume steps), no playing page, and
// streamed songs saved only when asked.
inline void usePlaybackTestSettings(bool saveWhenStreaming = false)
{
    PlayerSettings player;
    player.volumeFadeInOut = false;
    playerSettingsHolder().set(player);
    playModeSettingsHolder().set(PlayModeSettings{});
    TransformSettings transform;
    transform.saveWhenStreaming = saveWhenStreaming;
    transformSettingsHolder().set(transform);
    replayGainSettingsHolder().set(ReplayGainSettings{});
    OtherSettings other;
    other.autoOpenPlayingPage = false;
    otherSettingsHolder().set(other);
}

} // namespace vantelo::test
