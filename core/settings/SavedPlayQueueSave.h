#pragma once

#include "core/settings/SettingsJson.h"

namespace vantelo {

// Saves the play queue under "last_playlist" one second (on the application
// clock) after the last request: each request restarts the wait, so a burst of
// requests writes once, with the latest queue.
void requestSavePlayQueue(Json queue);
// Drops a requested save that has not run yet.
void cancelPendingPlayQueueSave();
bool isPlayQueueSavePending();

} // namespace vantelo
