#pragma once

#include <QCoroTask>
#include <QStringList>

namespace vantelo {

class LibraryDatabase;
class PlayerController;
class ServerRegistry;

// Marks songs of the current server as favourites (`star`) or removes the
// mark, one request per song in list order, with a progress overlay for more
// than one song. The songs the server accepted are written to the local
// library (starred now, or cleared); when one request is refused the loop
// stops there, the songs accepted before it are still written, and the
// failure is reported ("Operation failed" when `notify` and `failureToast`). With `notify` the
// changed songs are read back and announced on `player`'s event bus.
// True only when every song was marked. Without a current server it warns
// and answers false; an empty list answers false. A request or database
// failure that throws reaches the caller, with the overlay closed.
// The current song of `player`'s queue is read again when it is among them.
// `registry`, `database` and `player` live for the whole run (the application context's).
QCoro::Task<bool> markSongsFavourite(const ServerRegistry& registry, LibraryDatabase& database,
                                     PlayerController& player, bool star, QStringList songIds, bool notify = true,
                                     bool failureToast = true);

} // namespace vantelo
