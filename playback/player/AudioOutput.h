#pragma once

#include "core/settings/MpvAudioOptions.h"
#include "playback/player/PlayerBackend.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace vantelo {

// The engine's "ao" value for a driver choice: empty for auto (the engine's
// default), else the chosen driver followed by this platform's other desktop
// drivers, lower-cased, each followed by ",": pulse gives "pulse,pipewire,alsa,".
QString audioOutDriverValue(MpvAudioOutDriver driver);
// The drivers a user may choose here: auto, then this platform's desktop drivers.
QList<MpvAudioOutDriver> offeredAudioOutDrivers();
QCoro::Task<> applyAudioOutDriver(PlayerBackend& backend, MpvAudioOutDriver driver);
// "audio-format" = "u8", "s16", "s32" or "float".
QCoro::Task<> applyAudioFormat(PlayerBackend& backend, MpvAudioFormat format);

} // namespace vantelo
