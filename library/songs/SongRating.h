#pragma once

#include "model/records/Song.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace vantelo {

class LibraryDatabase;
class ServerRegistry;

// Runs one server operation for the user: true when it completed; a failure
// is shown as an error toast ("Request resource not found" when the server
// does not have the item, else the failure's own message) and answers false.
// Never throws.
QCoro::Task<bool> runServerAction(std::function<QCoro::Task<>()> action);

// Rates a song of the current server (rating on the server's own scale),
// then reads it again from the server and announces it. None, sending
// nothing, without a current server ("Not connected to the music service");
// none when the server refuses or does not answer (also while no line is
// chosen, which would otherwise look like a refusal).
QCoro::Task<std::optional<SongEntity>> setSongRating(const ServerRegistry& servers, LibraryDatabase& database,
                                                     QString songId, int rating);

} // namespace vantelo
