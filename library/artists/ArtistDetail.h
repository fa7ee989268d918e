#pragma once

#include "core/async/WeakRef.h"
#include "model/records/Artist.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {


// The server's details of one artist (biography, similar artists), stored
// into the library. None when the server has no such artist; a failure is
// logged ("artistDetailExt error: ") and answers none too. `artistName`
// names the artist where the server's own answer has no name.
QCoro::Task<std::optional<ArtistEntity>> artistDetailExt(WeakRef<MusicServerApi> client,
                                                         WeakRef<LibraryDatabase> database,
                                                         QString artistId, QString artistName);

} // namespace vantelo
