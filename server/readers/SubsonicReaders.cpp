/*
 * Turns Subsonic XML elements into song, album, artist and playlist records tied to one server
 * configuration. Each single-element reader starts from a new record of the Subsonic kind, fills
 * it through one XmlReplyFields and, for songs and albums, computes the sort keys last. The list
 * readers run these over the matching children of a container. A strict number that does not parse
 * throws out of the single-element reader, so that item is lost as a whole.
 */
#include "server/readers/SubsonicReaders.h"

#include "model/records/ModelDates.h"
#include "model/records/SortKeys.h"
#include "server/readers/ReaderSupport.h"

namespace vantelo {

using namespace readers;

// Attributes are read in the order Subsonic servers write them.
Song subsonicSongFromElement(XmlNode element, const QString& serverId)
{
    XmlReplyFields f(element);
    Song song = newSong(MusicServerType::subsonic, serverId, defaultSectionId());
    song.id = f.textOr("id");
    // Read here to keep the lookup order, but used only further down, when the element has no
    // albumId.
    const auto parent = f.text("parent");
    song.title = f.textOr("title");
    song.album = f.textOr("album");
    const auto artist = f.text("artist");
    // A missing track counts as 1 and a malformed one fails the song, whereas an unreadable year
    // just becomes none.
    song.track = f.integer("track", 1);
    song.year = f.integerOrNone("year");
    // Servers write "coverArt"; "coverArtId" is read where a server uses that name.
    const auto coverArt = f.text("coverArt");
    // Only absence triggers the second name: coverArt="" is kept as an empty id.
    song.coverArtId = coverArt ? coverArt : f.text("coverArtId");
    song.size = f.integer("size", 0);
    song.contentType = f.text("contentType");
    song.suffix = f.text("suffix");
    song.duration = f.integer("duration", 0);
    song.bitRate = f.integer("bitRate", 0);
    song.path = f.text("path");
    song.playCount = f.integer("playCount", 0);
    song.discNumber = f.integer("discNumber", 1);
    song.createTime = orNow(f.localDateTime("created"));
    const auto albumId = f.text("albumId");
    // With parent="12" and no albumId the album id is "12"; with neither it is empty.
    song.albumId = albumId ? *albumId : parent.value_or(QString());
    const auto artistId = f.text("artistId");
    song.type = f.textOr("type");
    song.rating = f.integer("userRating", 0);
    // Stays none when absent or unparsable, unlike created, which goes through orNow.
    song.starred = f.localDateTime("starred");

    // Id and name are appended together, an empty string standing in for a missing one, so the
    // same index in both lists means the same artist.
    for (XmlNode child : element.children("artists")) {
        XmlReplyFields artistFields(child);
        song.artistIds.append(artistFields.textOr("id"));
        song.artists.append(artistFields.textOr("name"));
    }
    // Without "artists" children the plain attributes supply exactly one entry per list, possibly
    // empty, so neither list ends up without an element.
    if (!element.child("artists")) {
        song.artists = { artist.value_or(QString()) };
        song.artistIds = { artistId.value_or(QString()) };
    }
    // Must follow the assignments above, since the keys can only reflect what the song holds at
    // this point.
    computeSortKeys(song);
    return song;
}

Album subsonicAlbumFromElement(XmlNode element, const QString& serverId)
{
    XmlReplyFields f(element);
    Album album = newAlbum(MusicServerType::subsonic, serverId, defaultSectionId());
    album.id = f.textOr("id");
    // Only the server's own cover id: an album without one gets the "al-"
    // form when its cover is asked for.
    album.coverArtId = f.text("coverArt");
    const auto name = f.text("name");
    const auto title = f.text("title");
    // title wins over name whenever it is present, even when empty.
    album.title = title ? *title : name.value_or(QString());
    const auto artist = f.text("artist");
    const auto artistId = f.text("artistId");
    album.artists = oneOrNone(artist);
    album.artistIds = oneOrNone(artistId);
    const auto albumArtist = f.text("albumArtist");
    const auto albumArtistId = f.text("albumArtistId");
    // Name and id fall back separately. An album with only artist and artistId carries them in
    // both the artist and the album artist lists.
    album.albumArtists = oneOrNone(albumArtist ? albumArtist : artist);
    album.albumArtistIds = oneOrNone(albumArtistId ? albumArtistId : artistId);
    album.songCount = f.integer("songCount", 0);
    // Read as a decimal, so "245.7" is accepted here, while a song's duration must be an integer
    // and would throw. The rating below is read the same way.
    album.duration = truncated(f.decimal("duration", 0));
    album.createdTime = orNow(f.localDateTime("created"));
    album.year = f.integerOrNone("year");
    album.rating = f.decimal("userRating", 0);
    album.starred = f.localDateTime("starred");
    computeAlbumSortKeys(album);
    return album;
}

Artist subsonicArtistFromElement(XmlNode element, const QString& serverId)
{
    XmlReplyFields f(element);
    Artist artist = newArtist(MusicServerType::subsonic, serverId, defaultSectionId());
    artist.itemId = f.textOr("id");
    const auto name = f.text("name");
    // Takes the optional itself, before the missing name is replaced by an empty string.
    artist.indexType = indexLetter(name);
    artist.name = name.value_or(QString());
    artist.albumCount = f.integer("albumCount", 0);
    artist.artistImageUrl = f.text("artistImageUrl");
    artist.starred = f.localDateTime("starred");
    artist.rating = f.integer("userRating", 0);
    // The count is summed from the nested album elements: 10 and 12 give 22, and an artist listed
    // without albums gets 0. A malformed songCount on one album fails the whole artist.
    qint64 songCount = 0;
    for (XmlNode album : element.children("album"))
        songCount = saturatingSum(songCount, XmlReplyFields(album).integer("songCount", 0));
    artist.songCount = songCount;
    return artist;
}

Playlist subsonicPlaylistOf(XmlNode element, const QString& serverId)
{
    XmlReplyFields f(element);
    Playlist playlist = newPlaylist(MusicServerType::subsonic, serverId, defaultSectionId());
    playlist.itemId = f.textOr("id");
    playlist.name = f.textOr("name");
    playlist.comment = f.text("comment");
    playlist.owner = f.textOr("owner");
    // Only the exact text "true" makes a playlist public; "True", "1" and a missing attribute all
    // read as false.
    playlist.isPublic = f.equals("public", "true");
    playlist.songCount = f.integer("songCount", 0);
    playlist.duration = f.integer("duration", 0);
    playlist.createTime = orNow(f.localDateTime("created"));
    playlist.updateTime = orNow(f.localDateTime("changed"));
    return playlist;
}

ItemsRead<Song> readSubsonicSongs(XmlNode container, const QString& serverId, const char* elementName)
{
    // A song that fails and has no id attribute is reported with an empty text.
    return readXmlItems<Song>(
        container, elementName, [&](XmlNode e) { return subsonicSongFromElement(e, serverId); }, "id");
}

ItemsRead<Album> readSubsonicAlbums(XmlNode container, const QString& serverId, const char* elementName)
{
    return readXmlItems<Album>(
        container, elementName, [&](XmlNode e) { return subsonicAlbumFromElement(e, serverId); }, "id");
}

ItemsRead<Artist> readSubsonicArtists(XmlNode container, const QString& serverId, const char* elementName)
{
    // Matches direct children only, so artists wrapped in grouping elements need one call per
    // group.
    return readXmlItems<Artist>(
        container, elementName, [&](XmlNode e) { return subsonicArtistFromElement(e, serverId); }, "id");
}

ItemsRead<Playlist> readSubsonicPlaylists(XmlNode container, const QString& serverId, const char* elementName)
{
    return readXmlItems<Playlist>(
        container, elementName, [&](XmlNode e) { return subsonicPlaylistOf(e, serverId); }, "id");
}

} // namespace vantelo
