#pragma once

#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Playlist.h"
#include "model/records/Song.h"
#include "server/readers/ItemsRead.h"
#include "server/readers/ReplyXml.h"

namespace vantelo {

// Readers of Subsonic XML replies. Each takes one element and the id of the
// server configuration; kind "subsonic", section "default". A malformed number
// throws ReplyReadError naming the attribute; dates never fail.

// A "song", "entry" or "child" element.
Song subsonicSongFromElement(XmlNode element, const QString& serverId);
// An "album" element (or the album of a getAlbum reply).
Album subsonicAlbumFromElement(XmlNode element, const QString& serverId);
// An "artist" or "similarArtist" element.
Artist subsonicArtistFromElement(XmlNode element, const QString& serverId);
// A "playlist" element.
Playlist subsonicPlaylistOf(XmlNode element, const QString& serverId);

// Every child element named `elementName` of `container`, read one by one.
ItemsRead<Song> readSubsonicSongs(XmlNode container, const QString& serverId, const char* elementName = "song");
ItemsRead<Album> readSubsonicAlbums(XmlNode container, const QString& serverId, const char* elementName = "album");
ItemsRead<Artist> readSubsonicArtists(XmlNode container, const QString& serverId, const char* elementName = "artist");
ItemsRead<Playlist> readSubsonicPlaylists(XmlNode container, const QString& serverId,
                                          const char* elementName = "playlist");

} // namespace vantelo
