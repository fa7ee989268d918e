#pragma once

#include "core/async/WeakRef.h"
#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Song.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace vantelo {

// What a keyword found in the current library, one page of each section,
// each page ranked closest first (rankSearchResults) when it lands. A page
// that follows is ranked on its own and goes below the rows already shown,
// so shown rows never move.
struct LibrarySearchPage {
    QList<SongEntity> songs;
    QList<AlbumEntity> albums;
    QList<ArtistEntity> artists;
    // A further page of the section may exist (a local search's page came full).
    bool moreSongs = false;
    bool moreAlbums = false;
    bool moreArtists = false;

    bool isEmpty() const { return songs.isEmpty() && albums.isEmpty() && artists.isEmpty(); }
};

enum class SearchSection { songs, albums, artists };

// Rows per page of a local search: songs as their query pages them, the
// strips' tiles in pages of their own.
inline constexpr qint64 kSearchSongsPage = 100;
inline constexpr qint64 kSearchStripPage = 50;

// The first page of every section for `keyword` (used unchanged). In direct
// mode (with an access address chosen) the server is asked once for
// everything, and what it found is stored with the local state of stored
// songs kept; a failure there is logged ("search error: …") and the local
// copy is searched instead. Local failures reach the caller. Audio Station
// artists come from the artist list filtered by the keyword.
QCoro::Task<LibrarySearchPage> searchLibrary(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                             QString keyword);

// Page `page` (from 2) of one section of the local search; only its list
// and its "more" flag are set.
QCoro::Task<LibrarySearchPage> searchLibraryPage(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                 QString keyword, SearchSection section, qint64 page);

} // namespace vantelo
