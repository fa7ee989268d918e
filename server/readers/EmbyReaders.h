#pragma once

#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Playlist.h"
#include "model/records/Song.h"
#include "server/records/MSSection.h"
#include "server/readers/ItemsRead.h"
#include "server/readers/ReplyJson.h"

namespace vantelo {

// Readers of Emby and Jellyfin items. The clients pass the selected library
// section key ("default" when none is selected) and the configuration id; the
// kind is "emby" when `isEmby` is set, else "jellyfin". A value of the wrong
// kind throws ReplyReadError naming the key; dates never fail.

// A song item. Durations arrive as ticks (10,000,000 per second) and bit
// rates as bit/s, both rounded up. The media source id may be followed by ","
// and the index of an LRC subtitle stream; the cover reference is the item's
// primary image tag or "album id,album image tag".
Song embySongFromJson(JsonValue item, const QString& sectionId, const QString& serverId, bool isEmby = false);
// Album items: Emby's cover reference is the primary image tag (or "image item
// id,image tag"), Jellyfin's the album's own id.
Album embyAlbumFromJson(JsonValue item, const QString& sectionId, const QString& serverId);
Album jellyfinAlbumFromJson(JsonValue item, const QString& sectionId, const QString& serverId);
Artist embyArtistFromJson(JsonValue item, const QString& sectionId, const QString& serverId, bool isEmby = false);
// A playlist item; the owner is the current user, whom the reply does not name.
Playlist embyPlaylistOf(JsonValue item, const QString& owner, const QString& sectionId, const QString& serverId,
                        bool isEmby = false);

// Every element of an "Items" list, read one by one.
ItemsRead<Song> readEmbySongs(JsonValue items, const QString& sectionId, const QString& serverId, bool isEmby = false);
ItemsRead<Album> readEmbyAlbums(JsonValue items, const QString& sectionId, const QString& serverId,
                                bool isEmby = false);
ItemsRead<Artist> readEmbyArtists(JsonValue items, const QString& sectionId, const QString& serverId,
                                  bool isEmby = false);
ItemsRead<Playlist> readEmbyPlaylists(JsonValue items, const QString& owner, const QString& sectionId,
                                      const QString& serverId, bool isEmby = false);

// A library view ("Items" element of "Users/<id>/Views") as a section: "Id",
// "CollectionType" and "Name" ("" when absent), never refreshing, scanned now.
MSSection sectionFromEmbyView(JsonValue view);

// Lyric lines as LRC text, one line per entry joined with "\n": Emby's
// subtitle "TrackEvents" (start "StartPositionTicks") and Jellyfin's
// "Lyrics" (start "Start"), both with "Text". A line with a start reads
// "[mm:ss.SSS] text" (minutes within the hour), one without it the text alone.
QString trackEventsToLrc(JsonValue events);
QString lyricLinesToLrc(JsonValue lines);

} // namespace vantelo
