#pragma once

#include "store/sync/BackgroundTask.h"

#include <QString>

namespace vantelo {

// The text of a task kind in the interface language; empty for the kinds
// that have none of their own.
QString backgroundTaskText(BackgroundTaskType type);

// What a task is doing: its progress label when it has one, else its kind's text.
QString backgroundTaskTitle(const BackgroundTask& task);

} // namespace vantelo
