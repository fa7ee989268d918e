#pragma once

#include "store/sync/BackgroundTask.h"

#include <QString>

namespace vantelo {

// The label of a per-entity sync task after `count` items, in the interface
// language: "Syncing song data (1000)" and the like. The artist task keeps its
// start label ("… (0)").
QString syncProgressLabel(BackgroundTaskType pass, qint64 count);

} // namespace vantelo
