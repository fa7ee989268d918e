#pragma once

#include "store/sync/BackgroundTask.h"

#include <QString>

namespace vantelo {

// The text of a task kind in the interface language ("Connecting to the
// server"); the kinds without a text of their own read as the data loading.
QString backgroundTaskText(BackgroundTaskType type);

// What a task is doing: its progress label when it has one, else its kind's text.
QString backgroundTaskTitle(const BackgroundTask& task);

} // namespace vantelo
