#pragma once

#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Genre.h"
#include "model/records/Playlist.h"
#include "model/records/RadioStation.h"
#include "model/records/Song.h"
#include "server/readers/ItemsRead.h"
#include "server/readers/ReplyJson.h"

namespace vantelo {

// Readers of Navidrome replies; kind "navidrome", section "default". The
// native interface comes in two generations: a media file or album with a
// non-null "participants" map, and an artist with a non-null "stats" map, are
// read in the newer form. A value of the wrong kind throws ReplyReadError
// naming the key; dates never fail.

// One media file of "api/song" or one track of a playlist ("id" is then the
// entry id, kept as removeId, and "mediaFileId" the song's id).
Song navidromeSongFromJson(JsonValue item, const QString& serverId);
// One song map of a Subsonic-style JSON reply ("rest/getSimilarSongs", "rest/getSongsByGenre").
Song navidromeSubsonicSongFromJson(JsonValue item, const QString& serverId);
// One "api/album" map.
Album navidromeAlbumFromJson(JsonValue item, const QString& serverId);
// One "api/artist" map.
Artist navidromeArtistFromJson(JsonValue item, const QString& serverId);
// One "api/playlist" map.
Playlist navidromePlaylistOf(JsonValue item, const QString& serverId);

// One "api/radio" map: "id", "name", "homePageUrl" and "streamUrl" texts;
// "createdAt" and "updatedAt" may be absent, else texts, and are not kept.
RadioStation radioStationFromJson(JsonValue item, const QString& serverId);
// One "genre" map of "rest/getGenres": id and name are "value",
// "songCount" and "albumCount" integers.
Genre navidromeGenreFromJson(JsonValue item);
// One "similarArtist" map of "rest/getArtistInfo": "id", "name",
// "albumCount" and "artistImageUrl".
Artist subsonicJsonArtist(JsonValue item, const QString& serverId);

// Every element of a JSON list, read one by one.
ItemsRead<Song> readNavidromeSongs(JsonValue list, const QString& serverId);
ItemsRead<Song> readNavidromeSubsonicSongs(JsonValue list, const QString& serverId);
ItemsRead<Album> readNavidromeAlbums(JsonValue list, const QString& serverId);
ItemsRead<Artist> readNavidromeArtists(JsonValue list, const QString& serverId);
ItemsRead<Playlist> readNavidromePlaylists(JsonValue list, const QString& serverId);
ItemsRead<RadioStation> readRadioStations(JsonValue list, const QString& serverId);

} // namespace vantelo
