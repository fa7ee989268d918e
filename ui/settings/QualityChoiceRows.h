#pragma once

#include "core/settings/AudioQuality.h"

#include <QVariantList>

namespace vantelo {

// The offered qualities (the download dialog's, highest first) as
// {value, label, checked} rows, `current` checked.
QVariantList qualityChoiceRows(AudioQuality current);

} // namespace vantelo
