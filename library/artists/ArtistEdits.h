#pragma once

#include "core/async/WeakRef.h"
#include "store/db/LibraryDatabase.h"
#include "model/outcome/Outcome.h"
#include "model/records/Artist.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace vantelo {

class ServerRegistry;

// One change of an artist the user asks for: a rating on the server's own
// scale, or (with `starred` set) adding to or removing from the favourites.
struct ArtistEdit {
    int rating = 0;
    std::optional<bool> starred;
};

// Sends `edit` for `artist` to the current server, then reads the artist
// again (stored into the library). The fresh artist; none with the failure's
// outcome when the server refuses or fails ("Request resource not found" for
// an item it does not have) or the artist cannot be read again; none and no
// outcome without a current server. Never throws.
QCoro::Task<WithOutcome<std::optional<ArtistEntity>>> sendArtistEdit(const ServerRegistry& servers,
                                                                     WeakRef<LibraryDatabase> database, ArtistEntity artist,
                                                                     ArtistEdit edit);

// Matches the artist's metadata through the server's agent `agent` (Plex):
// applies the candidate of the highest score, then reads the artist again up
// to three times, a second apart on the shared clock, until it has a
// biography. The fresh artist; none when there is no current server, no
// candidate, the server refuses or fails, or the biography stays empty (the
// match may still have been applied). Never throws.
QCoro::Task<std::optional<ArtistEntity>> autoMatchArtist(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                         ArtistEntity artist, QString agent);

} // namespace vantelo
