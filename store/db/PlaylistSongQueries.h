#pragma once

#include "core/settings/SortType.h"
#include "model/lists/PagedResult.h"
#include "model/records/Song.h"
#include "store/db/LibraryQueries.h"
#include "store/db/PlaylistRows.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

// The songs of a stored playlist, through its entries (song_list_relation).
class PlaylistSongQueries : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    // One page (from 1) of `count` songs of the playlist with their local
    // state and entry id, of the server (and section), with the number of all
    // its songs. addTimeAsc/Desc follow the playlist's order, random is
    // random, the other orders are the song orders.
    QCoro::Task<PagedResult<SongEntity>> localPlaylistSongsPage(const QString& playlistKey, const QString& serverId,
                                                                const std::optional<QString>& sectionId, int count,
                                                                qint64 page, SortType sort);
    // Replaces the playlist's entries from position `fromIndex` on with
    // `entries`, in one transaction; earlier positions stay.
    QCoro::Task<> replaceEntriesFrom(const QString& playlistKey, qint64 fromIndex,
                                     const QList<SongListRelation>& entries);
};

} // namespace vantelo
