/*
 * Turns the XML elements of Plex replies into Song, Album, Artist and Playlist records. A list
 * reader picks a container's children by element name and hands them to readEachItem, along with a
 * single-element reader and the ratingKey lookup that identifies an item. The caller supplies the
 * section and server ids, which are stamped on the record next to the server kind. Songs and
 * albums pass through the sort key step last, once their other fields are set. No state is kept
 * between calls.
 */
#include "server/models/PlexReaders.h"

#include "server/models/ReaderSupport.h"
#include "server/models/SortKeys.h"

namespace vantelo {

using namespace readers;

namespace {

const QString& plexKind() { return kindText(MusicServerType::plex); }

// Plex time stamps of library items; a date never fails a read, so a text
// that is not a whole number gives none.
std::optional<QDateTime> plexTime(XmlNode element, const char* name)
{
    const auto seconds = xml::integerOrNone(element, name);
    // Only a missing or non-integer text gives none; the text "0" is a valid time and gives the
    // start of 1970.
    if (!seconds)
        return std::nullopt;
    // The value counts whole seconds in UTC, so 1700000000 becomes 2023-11-14 22:13:20 UTC.
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

// Plex marks a favourite with the top rating, 10.
constexpr double kPlexStarRating = 10.0;

} // namespace

// Reads one track, using the first Media and the first Part inside it. Both are checked before any
// field is filled, because bit rate, container, file path, size and the media source id come from
// them. A track without either throws ReplyReadError instead of giving a half-filled song.
Song plexTrackFromElement(XmlNode element, const QString& sectionId, const QString& serverId)
{
    const XmlNode media = element.child("Media");
    // pugixml's child() gives an empty node when nothing matches, and that node tests as false.
    if (!media)
        throw ReplyReadError::missingPart(QStringLiteral("Media"));
    const XmlNode part = media.child("Part");
    if (!part)
        throw ReplyReadError::missingPart(QStringLiteral("Part"));

    Song song;
    song.serverType = plexKind();
    song.serverId = serverId;
    song.sectionId = sectionId;
    song.id = xml::attrOr(element, "ratingKey");
    // The same key as the id, but none instead of an empty text when the attribute is absent.
    song.removeId = xml::attr(element, "ratingKey");
    song.title = xml::attrOr(element, "title");
    song.album = xml::attrOr(element, "parentTitle");
    song.albumId = xml::attrOr(element, "parentRatingKey", QStringLiteral("unknown"));
    // A track's parent is its album and its grandparent the album's artist, so track artists and
    // album artists are filled from the same attributes.
    song.artists = oneOrNone(xml::attr(element, "grandparentTitle"));
    song.albumArtists = song.artists;
    song.artistIds = oneOrNone(xml::attr(element, "grandparentRatingKey"));
    song.albumArtistIds = song.artistIds;
    // Plex counts milliseconds and the song holds whole seconds, rounded down: 215999 gives 215.
    // An absent duration gives 0, while a text that is not an integer throws a format error.
    song.duration = xml::integerAttr(element, "duration", 0) / 1000;
    // Disc and track number are 0 when absent but none when the text is not an integer, so a bad
    // number here does not fail the track.
    song.discNumber = xml::integerOrNone(element, "parentIndex", 0);
    song.track = xml::integerOrNone(element, "index", 0);
    song.year = xml::integerOrNone(element, "parentYear");
    song.coverArtId = xml::attr(element, "parentThumb");
    song.createTime = plexTime(element, "addedAt");
    song.lastPlayTime = plexTime(element, "lastViewedAt");
    const double rating = xml::decimalOrZero(element, "userRating");
    song.rating = truncated(rating);
    // The star test uses the decimal rating, not the truncated one, so only exactly 10 counts. A
    // top-rated track without a readable rating date is starred as of now, because the date is
    // also what marks it as a favourite.
    if (rating == kPlexStarRating)
        song.starred = orNow(plexTime(element, "lastRatedAt"));
    song.playCount = xml::integerAttr(element, "viewCount", 0);
    song.type = xml::attrOr(element, "type", QStringLiteral("track"));
    song.bitRate = xml::integerOrNone(media, "bitrate").value_or(0);
    song.suffix = xml::attr(media, "container");
    song.path = xml::attr(part, "file");
    song.size = xml::integerOrNone(part, "size").value_or(0);
    song.canDelete = true;

    // The first audio stream carries the replay gain; every lyric stream's id
    // follows the part key in the media source id.
    QStringList mediaSource{xml::attrOr(part, "key")};
    bool haveAudio = false;
    for (XmlNode stream : part.children("Stream")) {
        // An absent streamType reads as an empty text and matches neither case. The view points
        // into the parsed document, so it must not outlive the reply.
        const QLatin1StringView streamType(stream.attribute("streamType").value());
        // Once one audio stream has been taken, later ones fail this test and the next one too, so
        // they cannot overwrite the gain values.
        if (streamType == QLatin1StringView("2") && !haveAudio) {
            haveAudio = true;
            song.trackGain = xml::decimalOrZero(stream, "gain");
            song.trackPeak = xml::decimalOrZero(stream, "peak");
            song.albumGain = xml::decimalOrZero(stream, "albumGain");
            song.albumPeak = xml::decimalOrZero(stream, "albumPeak");
        } else if (streamType == QLatin1StringView("4")) {
            // A lyric stream without an id is left out, so it adds no empty entry to the list.
            if (const auto id = xml::attr(stream, "id"))
                mediaSource.append(*id);
        }
    }
    // The part key always comes first, even when empty. Key "/library/parts/5/file.mp3" with lyric
    // streams 71 and 72 gives "/library/parts/5/file.mp3,71,72".
    song.mediaSourceId = mediaSource.join(u',');
    return computeSortKeys(song);
}

Album plexAlbumFromElement(XmlNode element, const QString& sectionId, const QString& serverId)
{
    Album album;
    album.serverType = plexKind();
    album.serverId = serverId;
    album.sectionId = sectionId;
    album.id = xml::attrOr(element, "ratingKey");
    album.title = xml::attrOr(element, "title", QStringLiteral("unknown"));
    album.artists = oneOrNone(xml::attr(element, "parentTitle"));
    album.albumArtists = album.artists;
    album.artistIds = oneOrNone(xml::attr(element, "parentRatingKey"));
    album.albumArtistIds = album.artistIds;
    // Albums keep the decimal rating, whereas songs and artists store a truncated one.
    album.rating = xml::decimalOrZero(element, "userRating");
    if (album.rating == kPlexStarRating)
        album.starred = plexTime(element, "lastRatedAt");
    album.year = xml::integerOrNone(element, "year");
    album.coverArtId = xml::attrOr(element, "thumb");
    album.createdTime = orNow(plexTime(element, "addedAt"));
    album.songCount = xml::integerAttr(element, "leafCount", 0);
    return computeAlbumSortKeys(album);
}

Artist plexArtistFromElement(XmlNode element, const QString& sectionId, const QString& serverId)
{
    Artist artist;
    artist.serverType = plexKind();
    artist.serverId = serverId;
    artist.sectionId = sectionId;
    const auto title = xml::attr(element, "title");
    artist.indexType = indexLetter(title);
    artist.itemId = xml::attrOr(element, "ratingKey");
    artist.name = title.value_or(QString());
    artist.biography = xml::attr(element, "summary");
    artist.artistImageUrl = xml::attr(element, "thumb");
    const double rating = xml::decimalOrZero(element, "userRating");
    artist.rating = truncated(rating);
    if (rating == kPlexStarRating)
        artist.starred = plexTime(element, "lastRatedAt");
    return artist;
}

// The owner comes from the caller, as it is not read from the element.
Playlist plexPlaylistOf(XmlNode element, const QString& sectionId, const QString& serverId, const QString& owner)
{
    Playlist playlist;
    playlist.type = plexKind();
    playlist.serverId = serverId;
    playlist.sectionId = sectionId;
    playlist.owner = owner;
    playlist.itemId = xml::attrOr(element, "ratingKey");
    playlist.name = xml::attrOr(element, "title");
    playlist.coverArtId = xml::attr(element, "composite");
    playlist.createTime = orNow(plexTime(element, "addedAt"));
    playlist.updateTime = orNow(plexTime(element, "updatedAt"));
    playlist.songCount = xml::integerAttr(element, "leafCount", 0);
    playlist.duration = xml::integerAttr(element, "duration", 0);
    playlist.isPublic = false;
    return playlist;
}

namespace {

QString plexItemId(XmlNode element) { return xml::attrOr(element, "ratingKey"); }

template <typename T, typename Reader>
ItemsRead<T> readPlexChildren(XmlNode container, const char* elementName, Reader reader)
{
    // Only direct children with this element name are visited; other children of the container are
    // passed over.
    return readEachItem<T>(container.children(elementName), reader, plexItemId);
}

} // namespace

ItemsRead<Song> readPlexTracks(XmlNode container, const QString& sectionId, const QString& serverId,
                               const char* elementName)
{
    // The lambda borrows the section and server ids by reference, so it must not be kept beyond
    // this call.
    return readPlexChildren<Song>(container, elementName,
                                  [&](XmlNode e) { return plexTrackFromElement(e, sectionId, serverId); });
}

ItemsRead<Album> readPlexAlbums(XmlNode container, const QString& sectionId, const QString& serverId,
                                const char* elementName)
{
    return readPlexChildren<Album>(container, elementName,
                                   [&](XmlNode e) { return plexAlbumFromElement(e, sectionId, serverId); });
}

ItemsRead<Artist> readPlexArtists(XmlNode container, const QString& sectionId, const QString& serverId,
                                  const char* elementName)
{
    return readPlexChildren<Artist>(container, elementName,
                                    [&](XmlNode e) { return plexArtistFromElement(e, sectionId, serverId); });
}

ItemsRead<Playlist> readPlexPlaylists(XmlNode container, const QString& sectionId, const QString& serverId,
                                      const QString& owner, const char* elementName)
{
    return readPlexChildren<Playlist>(
        container, elementName, [&](XmlNode e) { return plexPlaylistOf(e, sectionId, serverId, owner); });
}

} // namespace vantelo
