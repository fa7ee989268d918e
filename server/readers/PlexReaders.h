#pragma once

#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Playlist.h"
#include "model/records/Song.h"
#include "server/readers/ItemsRead.h"
#include "server/readers/ReplyXml.h"

namespace vantelo {

// Readers of Plex XML elements; kind "plex". The clients pass the selected
// library section key ("default" when none) and the configuration id. Plex
// time stamps are seconds since 1970 (UTC); durations of tracks arrive in
// milliseconds. A malformed number throws ReplyReadError naming the attribute.

// A track element with its first "Media" child and that media's first "Part";
// the media source id is the part key followed by the ids of the lyric streams.
Song plexTrackFromElement(XmlNode element, const QString& sectionId, const QString& serverId);
Album plexAlbumFromElement(XmlNode element, const QString& sectionId, const QString& serverId);
Artist plexArtistFromElement(XmlNode element, const QString& sectionId, const QString& serverId);
// A playlist element; its duration stays in milliseconds as the server gives it.
Playlist plexPlaylistOf(XmlNode element, const QString& sectionId, const QString& serverId, const QString& owner);

// Every child element of a MediaContainer named `elementName`, read one by one.
ItemsRead<Song> readPlexTracks(XmlNode container, const QString& sectionId, const QString& serverId,
                               const char* elementName = "Track");
ItemsRead<Album> readPlexAlbums(XmlNode container, const QString& sectionId, const QString& serverId,
                                const char* elementName = "Directory");
ItemsRead<Artist> readPlexArtists(XmlNode container, const QString& sectionId, const QString& serverId,
                                  const char* elementName = "Directory");
ItemsRead<Playlist> readPlexPlaylists(XmlNode container, const QString& sectionId, const QString& serverId,
                                      const QString& owner, const char* elementName = "Playlist");

} // namespace vantelo
