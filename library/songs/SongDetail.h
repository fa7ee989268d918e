#pragma once

#include "model/records/Song.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

class AppEventBus;
class CoverFileCache;
class LibraryDatabase;
class MusicServerApi;
class ServerRegistry;

// One song with its local state: the stored row, or, in direct mode or when
// `fromServer` is set (and a line is chosen), the server's answer, stored
// again. A server that no longer has the song gets its rows deleted (of the
// selected section when one is set) and answers none. A server failure is
// logged ("songDetailExt error: ") and answered from the local copy. None
// for an empty id, without asking anything.
QCoro::Task<std::optional<SongEntity>> songDetailExt(MusicServerApi& client, LibraryDatabase& database,
                                                     QString itemId, bool fromServer = false);

// The song read again from the current server (the given one when the server
// has none); without a current server it warns "Not connected to the music
// service" and answers the given song.
QCoro::Task<SongEntity> refreshSongFromServer(const ServerRegistry& servers, LibraryDatabase& database,
                                              SongEntity song);

// The song-info page's refresh: the song read again from the current server
// under the loading overlay, its cover fetched again and the changed song
// announced. None, with "Not Found" shown, when the song is not found (and
// with "Not connected to the music service" without a current server); the
// page then keeps what it shows. A failed cover fetch is logged only.
QCoro::Task<std::optional<SongEntity>> refreshSongInfo(const ServerRegistry& servers, LibraryDatabase& database,
                                                       AppEventBus& bus, CoverFileCache& covers, QString songId);

// The "mark as played" action: reports the play to the server without
// waiting for it, counts the play in the stored row (play count + 1, last
// play now), announces the changed song and shows "Operation successful".
// Answers the counted song. A database failure reaches the caller.
QCoro::Task<SongEntity> markSongPlayed(const ServerRegistry& servers, LibraryDatabase& database, AppEventBus& bus,
                                       SongEntity song);

} // namespace vantelo
