#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/SortType.h"
#include "model/lists/PagedResult.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/PlaylistEntity.h"

#include <QCoroTask>
#include <QStringList>

namespace vantelo {

class AppEventBus;
class ServerRegistry;

// The playlist's row key on the client's server (its rows and entries are
// stored under it; the server knows the playlist by its item id).
QString playlistKeyOf(const MusicServerApi& client, const QString& playlistId);

// The stored playlist of the current server, without asking the server.
QCoro::Task<std::optional<PlaylistEntity>> storedPlaylist(WeakRef<LibraryDatabase> database,
                                                          WeakRef<const MusicServerApi> client,
                                                          QString playlistId);

// The songs of a playlist, always read from the server (while a line is
// chosen): one page of `count`, or every page of 250 for a count of 0 or
// less. The songs are stored with their local state, and the entries of the
// songs that have an entry id replace the stored entries from the page's
// first position on (page p of size s starts at (p - 1) * s; a whole read
// replaces them all). The sort is random when the list holds it, else its
// first order (the list must not be empty). A server failure is logged
// ("songsInPlaylist error: ") and answered from the stored entries.
QCoro::Task<PagedResult<SongEntity>> songsInPlaylist(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                     QString playlistId, QString playlistName, int count,
                                                     QList<SortType> sorts, qint64 page = 1);

// The stored page of a playlist's songs (see PlaylistSongQueries).
QCoro::Task<PagedResult<SongEntity>> localPlaylistSongsPage(WeakRef<MusicServerApi> client,
                                                            WeakRef<LibraryDatabase> database,
                                                            QString playlistId, int count, qint64 page,
                                                            SortType sort);

// Every playlist of the server: read from the server (while a line is
// chosen), replacing the stored ones of the server and library; on a failure
// ("playlistsExt error: ") the stored ones. With the user's order attached,
// in the playlist order.
QCoro::Task<QList<PlaylistEntity>> playlistsExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database);

// What an add came to: whether the server took every song, and whether it
// was asked at all. Clients send long lists in batches (Subsonic 20,
// Navidrome 25, Emby and Jellyfin 50), so a refused batch may follow
// accepted ones: a playlist the server was asked to change is read again
// either way.
struct PlaylistAdd {
    bool added = false;
    bool asked = false;
};

// Adds songs to a playlist of the current server, leaving out those already
// in it when `skipDuplicates`; `busy` (the caller's loading overlay) is shown
// while the server adds them. Added, with the outcome "Added successfully",
// else "Add failed" (also when the request throws); without a current server
// "Not connected to the music service". The caller shows the outcome, then
// re-reads a playlist the server was asked to change (refreshPlaylistAfterEdit).
QCoro::Task<WithOutcome<PlaylistAdd>> addSongsToPlaylist(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                  QStringList songIds, QString playlistId, QString playlistName,
                                                  bool skipDuplicates, BusyScope busy = {});

// Re-reads an edited playlist (without a chosen line: its stored row, deleting
// nothing); outside direct mode a stored song count of 0 is filled from the
// playlist's entries; then announces the playlist as changed on `bus`.
QCoro::Task<> refreshPlaylistAfterEdit(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                       AppEventBus& bus,
                                       QString playlistId);

} // namespace vantelo
