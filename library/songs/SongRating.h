#pragma once

#include "core/async/WeakRef.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace vantelo {

class AppEventBus;
class ServerRegistry;

// Runs one server operation for the user: no outcome when it completed; a
// failure answers an error outcome ("Request resource not found" when the
// server does not have the item, else the failure's own message). Never throws.
QCoro::Task<Outcome> runServerAction(std::function<QCoro::Task<>()> action);

// Rates a song of the current server (rating on the server's own scale),
// then reads it again from the server and announces it. None, sending
// nothing, without a current server (outcome "Not connected to the music
// service"); none when the server refuses or does not answer (also while no
// line is chosen, which would otherwise look like a refusal), with the
// failure's outcome. The caller shows the outcome.
QCoro::Task<WithOutcome<std::optional<SongEntity>>> setSongRating(const ServerRegistry& servers,
                                                                   WeakRef<LibraryDatabase> database, AppEventBus& bus,
                                                                   QString songId, int rating);

} // namespace vantelo

namespace vantelo {

// The user's choice of `stars` (0 to 5) for `song`: stored as the whole part
// of stars times the current server's rating scale. `show` gets the new
// rating at once; when the server does not take it (or none is connected)
// `show` gets the previous rating back, so the row never claims a rating the
// server refused. Answers whether the server took it, with the outcome
// "Operation successful", or the failure's own outcome followed by
// "Operation failed"; the caller shows it.
QCoro::Task<WithOutcome<bool>> rateSong(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                        AppEventBus& bus,
                                        Song song, double stars, std::function<void(qint64 rating)> show);

} // namespace vantelo
