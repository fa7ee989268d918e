#pragma once

#include "core/text/Message.h"
#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Playlist.h"
#include "model/records/Song.h"
#include "server/readers/ItemsRead.h"
#include "server/readers/ReplyJson.h"

namespace vantelo {

// Readers of Synology Audio Station replies; kind "audioStation", section
// "default". Albums and artists have no ids of their own: their ids are the
// MD5 digests of their names, which the song reader puts into its album and
// artist ids too, so songs link to their album and artists.

// One song item with "additional" → "song_tag", "song_audio" and optionally
// "song_rating". `position` is the item's 0-based place in the reply: the
// station gives no creation time, so songs get 1 January 1970 00:00 local time
// plus that many minutes, which keeps the reply's order.
Song audioStationSongFromJson(JsonValue item, qint64 position, const QString& serverId);
Album audioStationAlbumFromJson(JsonValue item, const QString& serverId);
Artist audioStationArtistFromJson(JsonValue item, const QString& serverId);
// A playlist; the station's shared-songs playlist "__SYNO_AUDIO_SHARED_SONGS__"
// is named in the interface language in force (msg::sharedSongs).
Playlist audioStationPlaylistOf(JsonValue item, const QString& owner, const QString& serverId);

// The station's own name of its shared-songs playlist.
inline constexpr char kAudioStationSharedSongs[] = "__SYNO_AUDIO_SHARED_SONGS__";

// Every element of a list, read one by one (songs with their positions).
ItemsRead<Song> readAudioStationSongs(JsonValue songs, const QString& serverId);
ItemsRead<Album> readAudioStationAlbums(JsonValue albums, const QString& serverId);
ItemsRead<Artist> readAudioStationArtists(JsonValue artists, const QString& serverId);
ItemsRead<Playlist> readAudioStationPlaylists(JsonValue playlists, const QString& owner, const QString& serverId);

namespace msg {
// The name shown for the station's shared-songs playlist.
extern const Message sharedSongs;
} // namespace msg

} // namespace vantelo
