#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/SortType.h"
#include "model/lists/ListFilter.h"
#include "model/lists/PagedResult.h"
#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Song.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {


// The library lists a screen asks for, read from the server or from the
// local copy. The server is asked when its record is in direct mode or the
// caller forces it, and only while an access address is chosen (without one
// the client would answer empty lists that would hide the local copy). What a
// server answers is stored locally; a server failure is logged
// ("songs error: " …) and answered from the local copy. Local failures reach
// the caller. Local reads are scoped to the client's server and library. The
// local copy keeps no genres: a genre's list read locally is empty.

struct SongsRequest {
    int count = 0;  // 0 or less: every song (the server is read in pages of 250)
    qint64 page = 1;
    ListFilters filters;
    QList<SortType> sorts{SortType::addTimeDesc};
    bool forceRemote = false;
};
QCoro::Task<PagedResult<SongEntity>> songsExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                              SongsRequest request);

struct AlbumsRequest {
    qint64 page = 1;
    int pageSize = 10;
    ListFilters filters;
    QList<SortType> sorts{SortType::addTimeDesc};
    bool forceRemote = false;
};
// Locally the played orders read the recently or most played albums, all in one page.
QCoro::Task<PagedResult<AlbumEntity>> albumsExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                AlbumsRequest request);

// Artists, or album artists (always from Navidrome, Jellyfin and Emby).
// From the server: every page of 500, sorted by their index letter.
QCoro::Task<QList<ArtistEntity>> artistsExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                            ListFilters filters,
                                            bool forceRemote = false, bool albumArtists = false);
// The server's part of artistsExt: every artist the server lists, stored and
// sorted by index letter; none when the list is read locally or the server
// failed (logged), so the caller reads the local library instead.
QCoro::Task<std::optional<QList<ArtistEntity>>> serverArtists(WeakRef<MusicServerApi> client,
                                                              WeakRef<LibraryDatabase> database,
                                                              ListFilters filters, bool forceRemote,
                                                              bool albumArtists);

// Whether a list request goes to the server.
bool asksServer(const MusicServerApi& client, bool forceRemote);

// The songs a server answered, made ready for the library: sort keys, row
// keys, stored with their folders, their local state attached (an empty one
// written where none was stored).
QCoro::Task<QList<SongEntity>> storeServerSongs(WeakRef<LibraryDatabase> database, QList<Song> songs);

} // namespace vantelo
