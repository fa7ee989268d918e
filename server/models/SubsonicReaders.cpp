/*
 * Turns the XML elements of Subsonic replies into Song, Album, Artist and Playlist records. The
 * list readers select a container's children by element name and pass them to readEachItem with a
 * single-element reader and the id lookup. Every record gets the shared default section, as no
 * section is passed in. Songs and albums go through the sort key step last, after their other
 * fields are set.
 */
#include "server/models/SubsonicReaders.h"

#include "server/models/ModelDates.h"
#include "server/models/SortKeys.h"
#include "server/models/ReaderSupport.h"

namespace vantelo {

using namespace readers;

namespace {

const QString& subsonicKind() { return kindText(MusicServerType::subsonic); }

// For dates a record must have: an absent one becomes the current time. The starred dates bypass
// this helper, because there an absent date means "not a favourite".
QDateTime subsonicDateOrNow(XmlNode element, const char* name)
{
    return orNow(parseLocalDateTime(xml::attr(element, name)));
}

} // namespace

Song subsonicSongFromElement(XmlNode element, const QString& serverId)
{
    Song song;
    song.serverType = subsonicKind();
    song.serverId = serverId;
    song.sectionId = defaultSectionId();
    song.createTime = subsonicDateOrNow(element, "created");

    bool hasArtistChildren = false;
    // Artist children take precedence over the flat attributes. Each child adds one entry to both
    // lists, with an empty text for a missing name or id, so the same index in both lists means
    // the same artist.
    for (XmlNode child : element.children("artists")) {
        hasArtistChildren = true;
        song.artists.append(xml::attrOr(child, "name"));
        song.artistIds.append(xml::attrOr(child, "id"));
    }
    if (!hasArtistChildren) {
        // The flat form gives exactly one entry in each list, empty when the attribute is absent,
        // so neither list is ever empty.
        song.artists = {xml::attrOr(element, "artist")};
        song.artistIds = {xml::attrOr(element, "artistId")};
    }

    song.id = xml::attrOr(element, "id");
    song.title = xml::attrOr(element, "title");
    song.album = xml::attrOr(element, "album");
    const auto albumId = xml::attr(element, "albumId");
    // The test is for presence, not content: "parent" is used only when there is no albumId
    // attribute at all.
    song.albumId = albumId ? *albumId : xml::attrOr(element, "parent");
    // Disc and track default to 1 when absent, but a text that is not an integer throws a format
    // error, as it does for the other integerAttr fields.
    song.discNumber = xml::integerAttr(element, "discNumber", 1);
    song.track = xml::integerAttr(element, "track", 1);
    song.year = xml::integerOrNone(element, "year");
    song.coverArtId = xml::attr(element, "coverArtId");
    song.size = xml::integerAttr(element, "size", 0);
    song.rating = xml::integerAttr(element, "userRating", 0);
    song.duration = xml::integerAttr(element, "duration", 0);
    song.bitRate = xml::integerAttr(element, "bitRate", 0);
    song.playCount = xml::integerAttr(element, "playCount", 0);
    song.contentType = xml::attr(element, "contentType");
    song.suffix = xml::attr(element, "suffix");
    song.path = xml::attr(element, "path");
    song.starred = parseLocalDateTime(xml::attr(element, "starred"));
    song.type = xml::attrOr(element, "type");
    return computeSortKeys(song);
}

Album subsonicAlbumFromElement(XmlNode element, const QString& serverId)
{
    Album album;
    album.serverType = subsonicKind();
    album.serverId = serverId;
    album.sectionId = defaultSectionId();
    album.createdTime = subsonicDateOrNow(element, "created");
    album.id = xml::attrOr(element, "id");
    // The album's own id serves as its cover id, whatever cover attribute the element may carry.
    album.coverArtId = album.id;
    const auto title = xml::attr(element, "title");
    // "title" wins when present, otherwise "name" is taken, and with neither the title is empty.
    album.title = title ? *title : xml::attrOr(element, "name");

    const auto artist = xml::attr(element, "artist");
    const auto artistId = xml::attr(element, "artistId");
    album.artists = oneOrNone(artist);
    album.artistIds = oneOrNone(artistId);
    const auto albumArtist = xml::attr(element, "albumArtist");
    const auto albumArtistId = xml::attr(element, "albumArtistId");
    // Name and id each fall back to the track artist's value on their own. With artist "Ana",
    // artistId "7" and no album artist attributes, both pairs of lists hold "Ana" and "7".
    album.albumArtists = oneOrNone(albumArtist ? albumArtist : artist);
    album.albumArtistIds = oneOrNone(albumArtistId ? albumArtistId : artistId);

    album.year = xml::integerOrNone(element, "year");
    // Read as a decimal, so a fractional text does not fail the album, then cut to whole seconds:
    // "2417.9" gives 2417.
    album.duration = qint64(xml::decimalAttr(element, "duration", 0));
    album.songCount = xml::integerAttr(element, "songCount", 0);
    album.starred = parseLocalDateTime(xml::attr(element, "starred"));
    album.rating = xml::decimalAttr(element, "userRating", 0);
    return computeAlbumSortKeys(album);
}

Artist subsonicArtistFromElement(XmlNode element, const QString& serverId)
{
    Artist artist;
    artist.serverType = subsonicKind();
    artist.serverId = serverId;
    artist.sectionId = defaultSectionId();
    const auto name = xml::attr(element, "name");
    artist.indexType = indexLetter(name);
    artist.itemId = xml::attrOr(element, "id");
    artist.name = name.value_or(QString());
    artist.albumCount = xml::integerAttr(element, "albumCount", 0);
    qint64 songCount = 0;
    // The artist's song count is the sum over its album children: albums of 12 and 9 songs give
    // 21. Without such children it is 0, and one unreadable songCount fails the whole artist.
    for (XmlNode album : element.children("album"))
        songCount += xml::integerAttr(album, "songCount", 0);
    artist.songCount = songCount;
    artist.artistImageUrl = xml::attr(element, "artistImageUrl");
    artist.starred = parseLocalDateTime(xml::attr(element, "starred"));
    artist.rating = xml::integerAttr(element, "userRating", 0);
    return artist;
}

Playlist subsonicPlaylistOf(XmlNode element, const QString& serverId)
{
    Playlist playlist;
    playlist.type = subsonicKind();
    playlist.serverId = serverId;
    playlist.sectionId = defaultSectionId();
    playlist.itemId = xml::attrOr(element, "id");
    playlist.name = xml::attrOr(element, "name");
    playlist.owner = xml::attrOr(element, "owner");
    playlist.songCount = xml::integerAttr(element, "songCount", 0);
    playlist.duration = xml::integerAttr(element, "duration", 0);
    // Only the exact lower-case text "true" makes the playlist public; an absent attribute
    // compares unequal and gives false.
    playlist.isPublic = xml::attr(element, "public") == QStringLiteral("true");
    playlist.comment = xml::attr(element, "comment");
    playlist.createTime = subsonicDateOrNow(element, "created");
    playlist.updateTime = subsonicDateOrNow(element, "changed");
    return playlist;
}

namespace {

// Gives an empty text, not a failure, for an element without an id.
QString subsonicItemId(XmlNode element) { return xml::attrOr(element, "id"); }

template <typename T, typename Reader>
ItemsRead<T> readSubsonicChildren(XmlNode container, const char* elementName, Reader reader)
{
    // The reader and the id lookup travel together, so the four list readers below differ only in
    // record type and element reader.
    return readEachItem<T>(container.children(elementName), reader, subsonicItemId);
}

} // namespace

ItemsRead<Song> readSubsonicSongs(XmlNode container, const QString& serverId, const char* elementName)
{
    // The lambda holds serverId by reference and is meant for use during this call only.
    return readSubsonicChildren<Song>(container, elementName,
                                      [&](XmlNode e) { return subsonicSongFromElement(e, serverId); });
}

ItemsRead<Album> readSubsonicAlbums(XmlNode container, const QString& serverId, const char* elementName)
{
    return readSubsonicChildren<Album>(container, elementName,
                                       [&](XmlNode e) { return subsonicAlbumFromElement(e, serverId); });
}

ItemsRead<Artist> readSubsonicArtists(XmlNode container, const QString& serverId, const char* elementName)
{
    return readSubsonicChildren<Artist>(container, elementName,
                                        [&](XmlNode e) { return subsonicArtistFromElement(e, serverId); });
}

ItemsRead<Playlist> readSubsonicPlaylists(XmlNode container, const QString& serverId, const char* elementName)
{
    return readSubsonicChildren<Playlist>(container, elementName,
                                          [&](XmlNode e) { return subsonicPlaylistOf(e, serverId); });
}

} // namespace vantelo
