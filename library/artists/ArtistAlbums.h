#pragma once

#include "core/async/WeakRef.h"
#include "store/db/LibraryDatabase.h"
#include "model/records/Album.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace vantelo {

class ServerRegistry;

// An artist's albums in the order its page shows them: later years first (no
// year counts as 0), then by alphabetic sort key, greater first (no key
// counts as the empty text); albums equal in both keep their order.
void sortArtistAlbums(QList<AlbumEntity>& albums);

// Every album of the artist `artistId` on the current server (the local copy,
// or the server in direct mode), sorted as above; none without a current server.
QCoro::Task<QList<AlbumEntity>> loadArtistAlbums(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                 QString artistId);

} // namespace vantelo
