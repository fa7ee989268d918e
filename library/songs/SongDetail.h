#pragma once

#include "core/async/WeakRef.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

class AppEventBus;
class CoverFileCache;
class ServerRegistry;

// One song with its local state: the stored row, or, in direct mode or when
// `fromServer` is set (and a line is chosen), the server's answer, stored
// again. A server that no longer has the song gets its rows deleted (of the
// selected section when one is set) and answers none. A server failure is
// logged ("songDetailExt error: ") and answered from the local copy. None
// for an empty id, without asking anything.
QCoro::Task<std::optional<SongEntity>> songDetailExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                     QString itemId, bool fromServer = false);

// The song read again from `client` (the caller holds its server's record
// meanwhile); the given one when the server has none.
QCoro::Task<SongEntity> refreshSongFromServer(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                              SongEntity song);

// The song-info page's refresh: the song read again from the current server
// (the page shows the loading overlay meanwhile), its cover fetched again and
// the changed song announced. None, with the outcome "Not Found", when the
// song is not found (and "Not connected to the music service" without a
// current server); the page then keeps what it shows and shows the outcome.
// A failed cover fetch is logged only.
QCoro::Task<WithOutcome<std::optional<SongEntity>>> refreshSongInfo(const ServerRegistry& servers,
                                                                     WeakRef<LibraryDatabase> database,
                                                                     AppEventBus& bus,
                                                                     CoverFileCache& covers, QString songId);

// The "mark as played" action: reports the play to the server without
// waiting for it, counts the play in the stored row (play count + 1, last
// play now) and announces the changed song. Answers the counted song with
// the outcome "Operation successful". A database failure reaches the caller.
QCoro::Task<WithOutcome<SongEntity>> markSongPlayed(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                    AppEventBus& bus, SongEntity song);

} // namespace vantelo
