#pragma once

#include "core/settings/AudioQuality.h"

#include <QString>
#include <optional>

namespace vantelo {

// "Main network" for the first line, "Backup network 1" for the second and so on.
QString hostLineLabel(int position);
// The line's quality name: "Default" without a quality of its own.
QString hostLineQualityName(const std::optional<AudioQuality>& quality);
// The row's second line: "Backup network 1 | Standard (192K)".
QString hostLineSubtitle(int position, const std::optional<AudioQuality>& quality);

} // namespace vantelo
