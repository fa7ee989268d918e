#pragma once

#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Playlist.h"
#include "model/records/Song.h"
#include "playback/queue/QueueSong.h"
#include "server/covers/CoverResolver.h"

namespace vantelo {

class ServerRegistry;

// The album cover of a song: its album id and cover reference, its album,
// its album artists joined with "/" (its artists when it has none), on the
// configured server the song came from (none when that server is gone).
CoverRequest albumCoverRequestOf(const Song& song, const ServerRegistry& servers);

// The cover a song list shows for a song: the album cover for Subsonic
// songs, whose servers give songs their album's cover, else the song's own.
CoverRequest songCoverRequestOf(const Song& song, const ServerRegistry& servers);

// The cover of a queued song, chosen as songCoverRequestOf chooses.
CoverRequest queueSongCoverOf(const QueueSong& song, const ServerRegistry& servers);

// An album's own cover: its id and cover reference, its title, its album
// artists joined with "/" (its artists when it has none), on its server.
CoverRequest coverOf(const Album& album, const ServerRegistry& servers);

// An artist's picture: its id and name, on its server (the current one for
// an artist read straight from the server).
CoverRequest coverOf(const Artist& artist, const ServerRegistry& servers);

// A playlist's own cover (none when the server gave it no cover reference),
// on the current server.
std::optional<CoverRequest> coverOf(const Playlist& playlist);

} // namespace vantelo
