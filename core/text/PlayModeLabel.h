#pragma once

#include "core/settings/PlayMode.h"

#include <QString>

namespace vantelo {

// "Sequential Play", "Shuffle Play" or "Single Loop" in the interface language.
QString playModeLabel(PlayMode mode);
// The bundled icon that stands for the mode: "repeat", "shuffle" or "repeat_one".
QString playModeIconName(PlayMode mode);

} // namespace vantelo
