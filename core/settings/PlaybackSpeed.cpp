/*
 * Keeps two speeds apart: one remembered in the settings for long audio, and a normal speed that
 * the caller owns and passes in. Storing and automatic adjustment share the same test, so a speed
 * is looked up where it was put.
 */
#include "core/settings/PlaybackSpeed.h"

#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsJson.h"

namespace vantelo {

bool isLongAudio(qint64 durationMicros, int longAudioMinDuration)
{
    // The division drops the seconds: with a minimum of 7, a song of 6:59 counts as 6 and is not
    // long, while 7:00 is.
    return durationMicros / 60'000'000 >= longAudioMinDuration;
}

bool usesLongAudioSpeed(SettingsSections& settings, qint64 currentDurationMicros)
{
    return settings.other.get().rememberLongAudioSpeed &&
           isLongAudio(currentDurationMicros, settings.player.get().longAudioMinDuration);
}

void storePlaybackSpeed(SettingsSections& settings, double speed, qint64 currentDurationMicros, double& normalSpeed)
{
    if (usesLongAudioSpeed(settings, currentDurationMicros)) {
        settings.player.get().longAudioSpeed = speed;
        // The record is changed in place first, so the save writes the new speed.
        saveSection(settings.player);
    } else {
        // Goes only to the caller's variable; nothing is saved.
        normalSpeed = speed;
    }
}

std::optional<double> autoAdjustedSpeed(SettingsSections& settings, qint64 durationMicros, double normalSpeed,
                                        double currentSpeed)
{
    if (durationMicros < 1000)
        return std::nullopt;
    const double target =
        usesLongAudioSpeed(settings, durationMicros) ? settings.player.get().longAudioSpeed : normalSpeed;
    // Nothing to switch, so neither a log line nor a speed change results.
    if (target == currentSpeed)
        return std::nullopt;
    logDebug(QStringLiteral("自动调整播放速度：") + realText(target));
    return target;
}

} // namespace vantelo
