#pragma once

#include "core/async/WeakRef.h"
#include "model/outcome/Outcome.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <QStringList>

namespace vantelo {

class PlayerController;
class ServerRegistry;

// Marks songs of the current server as favourites (`star`) or removes the
// mark, one request per song in list order; for more than one song each
// request is reported to `progress` first (the caller's progress overlay).
// The songs the server accepted are written to the local
// library (starred now, or cleared); when one request is refused the loop
// stops there, the songs accepted before it are still written, and the
// failure is the outcome ("Operation failed" when `notify` and `failureToast`). With `notify` the
// changed songs are read back and announced on `player`'s event bus.
// True only when every song was marked. Without a current server: false with
// the outcome "Not connected to the music service"; an empty list answers
// false. A request or database failure that throws reaches the caller.
// The caller shows the outcome.
// The current song of `player`'s queue is read again when it is among them.
// `registry`, `database` and `player` live for the whole run (the application context's).
QCoro::Task<WithOutcome<bool>> markSongsFavourite(const ServerRegistry& registry, WeakRef<LibraryDatabase> database,
                                                  PlayerController& player, bool star, QStringList songIds,
                                                  bool notify = true, bool failureToast = true,
                                                  StepProgress progress = {});

} // namespace vantelo
