#pragma once

#include "core/settings/AudioQuality.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"

#include <QList>
#include <QString>

namespace vantelo {

// The display text of a quality in the interface language, shared by every
// quality choice of the application.
QString audioQualityLabel(AudioQuality quality);

// Used only to order choice lists: origin 200, high 100, higher 60,
// unknown 51, standard 50, low 10.
int audioQualityRank(AudioQuality quality);

// The download qualities offered, highest rank first; never unknown.
QList<AudioQuality> selectableDownloadQualities();

// Stores the dialog's chosen quality ("lastDownloadAudioQuality") and saves
// the transcoding settings.
void selectDownloadQuality(SectionHolder<TransformSettings>& transform, AudioQuality quality);

} // namespace vantelo
