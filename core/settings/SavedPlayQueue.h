#pragma once

#include "core/settings/SettingsJson.h"

#include <optional>

namespace vantelo {

// The play queue saved under "last_playlist" as read at start-up: its JSON
// object (read into a queue by the playback side), or none when nothing was
// saved or the text did not read.
std::optional<Json>& savedPlayQueueJson();

// Saves the play queue under "last_playlist" one second (on the application
// clock) after the last request: each request restarts the wait, so a burst of
// requests writes once, with the latest queue.
void requestSavePlayQueue(Json queue);
// Drops a requested save that has not run yet.
void cancelPendingPlayQueueSave();
bool isPlayQueueSavePending();

} // namespace vantelo
