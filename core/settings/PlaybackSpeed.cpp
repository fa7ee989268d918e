#include "core/settings/PlaybackSpeed.h"

#include "core/logging/Log.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsJson.h"

namespace vantelo {

bool isLongAudio(qint64 durationMicros, int longAudioMinDuration)
{
    return durationMicros / 60'000'000 >= longAudioMinDuration;
}

bool usesLongAudioSpeed(qint64 currentDurationMicros)
{
    return otherSettings().rememberLongAudioSpeed &&
           isLongAudio(currentDurationMicros, playerSettings().longAudioMinDuration);
}

void storePlaybackSpeed(double speed, qint64 currentDurationMicros, double& normalSpeed)
{
    if (usesLongAudioSpeed(currentDurationMicros)) {
        playerSettings().longAudioSpeed = speed;
        savePlayerSettings();
    } else {
        normalSpeed = speed;
    }
}

std::optional<double> autoAdjustedSpeed(qint64 durationMicros, double normalSpeed, double currentSpeed)
{
    if (durationMicros < 1000)
        return std::nullopt;
    const double target = usesLongAudioSpeed(durationMicros) ? playerSettings().longAudioSpeed : normalSpeed;
    if (target == currentSpeed)
        return std::nullopt;
    logDebug(QStringLiteral("自动调整播放速度：") + realText(target));
    return target;
}

} // namespace vantelo
