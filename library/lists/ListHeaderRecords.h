#pragma once

#include "core/async/WeakRef.h"
#include "model/outcome/Outcome.h"
#include "model/records/Album.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/PlaylistEntity.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

class ServerRegistry;

// The album an album list shows in its header: the stored row, or the
// server's when `fromServer` (or in direct mode). None without a current server.
QCoro::Task<std::optional<AlbumEntity>> listHeaderAlbum(const ServerRegistry& servers,
                                                        WeakRef<LibraryDatabase> database,
                                                        QString albumId, bool fromServer = false);
// The stored playlist a playlist list shows in its header.
QCoro::Task<std::optional<PlaylistEntity>> listHeaderPlaylist(const ServerRegistry& servers,
                                                              WeakRef<LibraryDatabase> database, QString playlistId);

// Rates (no `starred`), stars or unstars an album on the current server.
// True only when the call completed and the server took it; a call that
// failed answers its error outcome (`failure`), for the caller to show.
struct AlbumMarkResult {
    bool accepted = false;
    Outcome failure;
};
QCoro::Task<AlbumMarkResult> markAlbum(const ServerRegistry& servers, QString albumId, int rating,
                                       std::optional<bool> starred);

} // namespace vantelo
