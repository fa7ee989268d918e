#pragma once

#include "model/records/Album.h"
#include "playback/queue/QueueSong.h"
#include "model/records/Playlist.h"
#include "playback/queue/SongListPageInfo.h"

namespace vantelo {

class AppRouter;

// The descriptors the list openers build.
SongListPageInfo localSongsPageInfo();
SongListPageInfo favoriteSongsPageInfo();
// Every song of the library, titled "Songs".
SongListPageInfo allSongsPageInfo();
// The library's top folder, titled "Root folder".
SongListPageInfo rootFolderPageInfo();
// Subtitled with today's date ("yyyy-MM-dd", the clock's).
SongListPageInfo dailyRecommendedPageInfo(const QString& suggestionListId);
// Subtitled "year: 2001", or "year: Unknown" without a year.
SongListPageInfo albumPageInfo(const Album& album);
// The album of a listed song.
SongListPageInfo albumPageInfoOfSong(const Song& song);
// The album of a song on its details page: a song without a year reads "year: 1970".
SongListPageInfo albumPageInfoOfSongDetails(const Song& song);
// The album of a queued song; a year of 1970 or earlier counts as unknown.
SongListPageInfo albumSongsPageInfo(const QueueSong& song);
// Subtitled "Created at: " and how long ago the playlist was made (by the
// clock), except on Synology Audio Station, whose playlists carry no such time;
// a playlist with rules opens as a smart one.
SongListPageInfo playlistPageInfo(const Playlist& playlist);
// "Created at: " and how long ago the playlist was made (by the clock).
QString playlistCreatedAtText(const Playlist& playlist);
SongListPageInfo folderPageInfo(const QString& folderId, const QString& name);

// The list's location ("/songs?…").
QString songListLocation(const SongListPageInfo& info);
// Opens the list in place of the current location.
bool goToSongList(AppRouter& router, const SongListPageInfo& info);
// Opens the list in place of the current page, which going back skips.
bool replaceWithSongList(AppRouter& router, const SongListPageInfo& info);
// Opens the list above the current page (album, playlist and folder rows).
bool pushSongList(AppRouter& router, const SongListPageInfo& info);

} // namespace vantelo
