#pragma once

#include <QtGlobal>
#include <optional>

namespace vantelo {

class SettingsSections;

// Whether a song counts as long audio: its whole minutes reach "longAudioMinDuration".
bool isLongAudio(qint64 durationMicros, int longAudioMinDuration);

// Whether the speed of the current song is the remembered long-audio speed
// ("rememberLongAudioSpeed" on and the song is long audio).
bool usesLongAudioSpeed(SettingsSections& settings, qint64 currentDurationMicros);

// The user chose a speed: for long audio whose speed is remembered it becomes
// "longAudioSpeed" (saved), otherwise the run's normal speed. The caller then
// applies the speed to the player.
void storePlaybackSpeed(SettingsSections& settings, double speed, qint64 currentDurationMicros, double& normalSpeed);

// The speed to switch to once a song's duration is known, or nothing when the
// duration is under a millisecond or the player already runs at the target
// (`currentSpeed`: the local player's speed, 1.0 for DLNA). Logs
// "自动调整播放速度：<target>" when a change is due.
std::optional<double> autoAdjustedSpeed(SettingsSections& settings, qint64 durationMicros, double normalSpeed,
                                        double currentSpeed);

} // namespace vantelo
