#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/PlayMode.h"
#include "library/lists/SongListSource.h"
#include "model/lists/PagedResult.h"
#include "model/records/Song.h"
#include "playback/queue/PlayQueue.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

class ServerRegistry;
class SettingsSections;

// A loaded page of a song list and what it tells the list about itself.
struct SourceSongsPage {
    PagedResult<SongEntity> songs;
    std::optional<QString> subTitle;  // the device's songs: the space their files take
};

// One page of a song list by its source key ("suggest", "song_list",
// "artist_song", "all_music", "starred_music", "album", "genre", "folder":
// the songs of the folder page), with the list's keyword and filter and the
// sort order saved for the list; random
// first with `shuffle`. Every song comes with its local state. A genre list
// asks the server (as does a source with `forceRemote`). None for a
// key without a query here and without a current server. (`settings`: the
// saved sort orders and the recommendation's options; they live for the run.)
// The source is a copy: the list that asked may close while its page loads.
QCoro::Task<std::optional<SourceSongsPage>> loadSourceSongs(const ServerRegistry& servers,
                                                            WeakRef<LibraryDatabase> database,
                                                            SettingsSections& settings, SongListSource source,
                                                            std::optional<qint64> page = std::nullopt,
                                                            std::optional<int> pageSize = std::nullopt,
                                                            bool shuffle = false);

// The refresh action of a song list: the recommendation ("suggest") gets a
// new list id and a new pick; a playlist and the favourites are read again
// from their first page. Answers the list's new first page (none for other
// sources, which only redraw).
QCoro::Task<std::optional<PagedResult<SongEntity>>> refreshListSource(const ServerRegistry& servers,
                                                                      WeakRef<LibraryDatabase> database,
                                                                      SettingsSections& settings,
                                                                      SongListSource source);

// The play action of a song list: the queue of the page's loaded songs, or
// with `loadAll` of the whole list read again (at most 500 songs in random
// order for shuffle; every song of local, favourite, album, artist,
// recommendation, search and radio lists and of plain playlists; at most 500
// of other lists and of playlists with rules); the caller shows the loading
// overlay meanwhile.
// The tapped song (`index` into the loaded songs) is kept first when the
// reload lost it and the queue starts on it; then the play service's queue
// rules apply (long audio, missing songs, local state). None when there is
// nothing to play.
QCoro::Task<std::optional<PlayQueue>> buildListPlayQueue(const ServerRegistry& servers,
                                                         WeakRef<LibraryDatabase> database,
                                                         SettingsSections& settings, QList<SongEntity> loaded,
                                                         SongListSource source, bool loadAll, std::optional<int> index,
                                                         PlayMode playMode);

} // namespace vantelo
