#pragma once

#include "core/async/WeakRef.h"
#include "server/clients/MusicServerApi.h"
#include "store/db/LibraryDatabase.h"
#include "model/lists/ListFilter.h"
#include "model/records/Artist.h"
#include "store/db/ArtistQueries.h"

#include <QCoroTask>
#include <QList>

namespace vantelo {


// What the artist list pages ask for: one page (from 1) of the artists, or
// album artists, matching the filters (keyword, stars, favourite).
struct ArtistIndexRequest {
    ListFilters filters;
    bool albumArtists = false;
    qint64 page = 1;
    int pageSize = 100;
};

struct ArtistIndexPage {
    QList<ArtistEntity> rows;
    // With the first page only: the letters of the whole list and how many
    // artists each holds, in list order.
    QList<ArtistLetterCount> letters;
    // The rows are the whole list (the server answered it at once).
    bool wholeList = false;
};

// The letters of rows already in index order, with their counts.
QList<ArtistLetterCount> lettersOf(const QList<ArtistEntity>& rows);

// A page of the alphabet index. Where artistsExt asks the server (direct
// mode, album artists of Navidrome, Jellyfin and Emby) the first page is the
// server's whole list; otherwise the local library is read a page at a time,
// ordered by index letter and name, and the letters are counted, not read.
QCoro::Task<ArtistIndexPage> artistIndexPageExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                ArtistIndexRequest request);

} // namespace vantelo
