/*
 * Turns library records into cover requests, each with a type, an id, a cover reference and
 * descriptive texts. All builders but the playlist's look the server up in the registry at the
 * time of the call. Both song builders send Subsonic songs down the album route, and the two must
 * stay in step for a song to ask for the same kind of cover in lists and in the queue.
 */
#include "library/covers/CoverRequests.h"

#include "server/registry/ServerRegistry.h"

namespace vantelo {

CoverRequest albumCoverRequestOf(const Song& song, const ServerRegistry& servers)
{
    CoverRequest request;
    request.type = CoverType::album;
    request.id = song.albumId;
    request.coverArtId = song.coverArtId;
    request.album = song.album;
    // Album artists "A" and "B" give "A/B"; an empty list falls back to the song's own artists.
    request.artist = (song.albumArtists.isEmpty() ? song.artists : song.albumArtists).join(QLatin1Char('/'));
    request.server = serverApiById(servers, song.serverId);
    return request;
}

CoverRequest songCoverRequestOf(const Song& song, const ServerRegistry& servers)
{
    if (song.serverType == QLatin1String("subsonic"))
        return albumCoverRequestOf(song, servers);
    CoverRequest request;
    request.type = CoverType::song;
    request.id = song.id;
    request.coverArtId = song.coverArtId;
    request.title = song.title;
    request.album = song.album;
    // Track artists only: album artists play no part in a song request.
    request.artist = song.artists.join(QLatin1Char('/'));
    request.path = song.path;
    request.server = serverApiById(servers, song.serverId);
    return request;
}

CoverRequest queueSongCoverOf(const QueueSong& song, const ServerRegistry& servers)
{
    CoverRequest request;
    // The queue holds the reference as plain text, so an empty one is turned into an unset value.
    request.coverArtId = song.coverId.isEmpty() ? std::nullopt : std::optional<QString>(song.coverId);
    request.album = song.album;
    request.artist = song.artist;
    request.server = serverApiById(servers, song.serverId);
    // The fields set above serve both kinds; the early return leaves title and path unset for an
    // album request.
    if (song.serverType == QLatin1String("subsonic")) {
        request.type = CoverType::album;
        request.id = song.albumId;
        return request;
    }
    request.type = CoverType::song;
    request.id = song.itemId.text();
    request.title = song.title;
    request.path = song.path;
    return request;
}

CoverRequest coverOf(const Album& album, const ServerRegistry& servers)
{
    CoverRequest request;
    request.type = CoverType::album;
    request.id = album.id;
    request.coverArtId = album.coverArtId;
    request.album = album.title;
    request.artist = (album.albumArtists.isEmpty() ? album.artists : album.albumArtists).join(QLatin1Char('/'));
    request.server = serverApiById(servers, album.serverId);
    return request;
}

CoverRequest coverOf(const Artist& artist, const ServerRegistry& servers)
{
    CoverRequest request;
    request.type = CoverType::artist;
    request.id = artist.itemId;
    // The item id serves as both the id and the cover reference.
    request.coverArtId = artist.itemId;
    request.title = artist.name;
    request.artist = artist.name;
    // Artists read straight from the server (similar artists) carry no server id.
    request.server = artist.serverId.isEmpty() ? currentServerEntry(servers) : serverApiById(servers, artist.serverId);
    return request;
}

std::optional<CoverRequest> coverOf(const Playlist& playlist)
{
    // An unset and an empty reference both count as no cover; the check also guards the
    // dereference.
    if (!playlist.coverArtId || playlist.coverArtId->isEmpty())
        return std::nullopt;
    CoverRequest request;
    request.type = CoverType::playlist;
    request.id = playlist.itemId;
    request.coverArtId = playlist.coverArtId;
    // The server field keeps its default, as no registry is passed in.
    request.title = playlist.name;
    return request;
}

} // namespace vantelo
