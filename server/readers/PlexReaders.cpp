/*
 * Turns Plex XML elements into the model's Song, Album, Artist and Playlist records. The list
 * readers hand readXmlItems a lambda that calls the matching single-element reader, which starts
 * from an empty record of kind plex and fills it attribute by attribute. A track spreads over
 * nested elements, so its reader also goes down to Media, Part and the Stream children. Section
 * id, server id and playlist owner come from the caller and are not looked for in the XML.
 * Favourites are derived from the rating, and dates go through plexTime.
 */
#include "server/readers/PlexReaders.h"

#include "model/records/SortKeys.h"
#include "server/readers/ReaderSupport.h"

namespace vantelo {

using namespace readers;

namespace {

// Plex time stamps of library items; a date never fails a read, so a text
// that is not a whole number gives none.
std::optional<QDateTime> plexTime(XmlReplyFields& fields, const char* name)
{
    const auto seconds = fields.integerOrNone(name);
    // Tests whether a number came back, not whether it is nonzero: a stamp of 0 gives 1970-01-01
    // 00:00 UTC.
    if (!seconds)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

// Plex marks a favourite with the top rating, 10.
constexpr double kPlexStarRating = 10.0;

} // namespace

// Attributes are read in the order Plex servers write them.
Song plexTrackFromElement(XmlNode element, const QString& sectionId, const QString& serverId)
{
    // Both nested elements are checked before a record is begun, so a track without Media or Part
    // throws instead of yielding a half-filled Song.
    const XmlNode media = element.child("Media");
    if (!media)
        throw ReplyReadError::missingPart(QStringLiteral("Media"));
    const XmlNode part = media.child("Part");
    if (!part)
        throw ReplyReadError::missingPart(QStringLiteral("Part"));

    XmlReplyFields f(element);
    Song song = newSong(MusicServerType::plex, serverId, sectionId);
    song.id = f.textOr("ratingKey");
    song.removeId = f.text("ratingKey");
    song.albumId = f.textOr("parentRatingKey", QStringLiteral("unknown"));
    song.artistIds = oneOrNone(f.text("grandparentRatingKey"));
    // The grandparent fills both artist roles, each as a list of one entry or none; the names
    // further down are handled the same way.
    song.albumArtistIds = song.artistIds;
    song.type = f.textOr("type", QStringLiteral("track"));
    song.title = f.textOr("title");
    song.artists = oneOrNone(f.text("grandparentTitle"));
    song.albumArtists = song.artists;
    song.album = f.textOr("parentTitle");
    song.track = f.integerOrNone("index", 0);
    song.discNumber = f.integerOrNone("parentIndex", 0);
    // Kept untruncated for the favourite test below: 10.4 is stored as 10 but does not equal the
    // star rating, while exactly 10 does.
    const double rating = f.decimalOrZero("userRating");
    song.rating = truncated(rating);
    song.playCount = f.integer("viewCount", 0);
    song.lastPlayTime = plexTime(f, "lastViewedAt");
    if (rating == kPlexStarRating)
        song.starred = orNow(plexTime(f, "lastRatedAt"));
    song.year = f.integerOrNone("parentYear");
    song.coverArtId = f.text("parentThumb");
    // Milliseconds to whole seconds with the rest dropped: 215999 becomes 215.
    song.duration = f.integer("duration", 0) / 1000;
    song.createTime = plexTime(f, "addedAt");
    song.canDelete = true;

    XmlReplyFields mediaFields(media);
    song.bitRate = mediaFields.integerOrNone("bitrate").value_or(0);
    song.suffix = mediaFields.text("container");
    XmlReplyFields partFields(part);
    // Read with textOr, so the list below has its first entry even when the attribute is missing,
    // and lyric ids start at the second.
    const QString partKey = partFields.textOr("key");
    song.path = partFields.text("file");
    song.size = partFields.integerOrNone("size").value_or(0);

    // The first audio stream carries the replay gain; every lyric stream's id
    // follows the part key in the media source id.
    QStringList mediaSource { partKey };
    bool haveAudio = false;
    for (XmlNode stream : part.children("Stream")) {
        XmlReplyFields streamFields(stream);
        // haveAudio lets the first audio stream win; a second one matches neither branch and is
        // skipped. Without an audio stream the gain and peak fields keep the values of a new Song.
        if (streamFields.equals("streamType", "2") && !haveAudio) {
            haveAudio = true;
            song.trackGain = streamFields.decimalOrZero("gain");
            song.trackPeak = streamFields.decimalOrZero("peak");
            song.albumGain = streamFields.decimalOrZero("albumGain");
            song.albumPeak = streamFields.decimalOrZero("albumPeak");
        } else if (streamFields.equals("streamType", "4")) {
            // A lyric stream without an id adds no entry.
            if (const auto id = streamFields.text("id"))
                mediaSource.append(*id);
        }
    }
    // A part key "p" with lyric streams 77 and 78 gives "p,77,78"; without lyric streams the
    // result is the part key alone.
    song.mediaSourceId = mediaSource.join(u',');
    // Called once the fields above are set, as it works on the filled record.
    computeSortKeys(song);
    return song;
}

Album plexAlbumFromElement(XmlNode element, const QString& sectionId, const QString& serverId)
{
    XmlReplyFields f(element);
    Album album = newAlbum(MusicServerType::plex, serverId, sectionId);
    album.id = f.textOr("ratingKey");
    album.artistIds = oneOrNone(f.text("parentRatingKey"));
    album.albumArtistIds = album.artistIds;
    album.title = f.textOr("title", QStringLiteral("unknown"));
    album.artists = oneOrNone(f.text("parentTitle"));
    album.albumArtists = album.artists;
    album.rating = f.decimalOrZero("userRating");
    // Compares the stored rating itself, because an album's rating skips the truncation applied to
    // tracks and artists.
    if (album.rating == kPlexStarRating)
        album.starred = plexTime(f, "lastRatedAt");
    album.year = f.integerOrNone("year");
    album.coverArtId = f.textOr("thumb");
    album.songCount = f.integer("leafCount", 0);
    // A missing or unreadable addedAt becomes the current time, so two reads of such an album can
    // give different times.
    album.createdTime = orNow(plexTime(f, "addedAt"));
    computeAlbumSortKeys(album);
    return album;
}

Artist plexArtistFromElement(XmlNode element, const QString& sectionId, const QString& serverId)
{
    XmlReplyFields f(element);
    Artist artist = newArtist(MusicServerType::plex, serverId, sectionId);
    artist.itemId = f.textOr("ratingKey");
    const auto title = f.text("title");
    // Takes the optional, before value_or turns a missing title into empty text, so an absent
    // title stays distinct from an empty one.
    artist.indexType = indexLetter(title);
    artist.name = title.value_or(QString());
    artist.biography = f.text("summary");
    const double rating = f.decimalOrZero("userRating");
    artist.rating = truncated(rating);
    if (rating == kPlexStarRating)
        artist.starred = plexTime(f, "lastRatedAt");
    artist.artistImageUrl = f.text("thumb");
    return artist;
}

Playlist plexPlaylistOf(XmlNode element, const QString& sectionId, const QString& serverId, const QString& owner)
{
    XmlReplyFields f(element);
    Playlist playlist = newPlaylist(MusicServerType::plex, serverId, sectionId);
    // Comes from the caller, not from an attribute of the element.
    playlist.owner = owner;
    playlist.itemId = f.textOr("ratingKey");
    playlist.name = f.textOr("title");
    playlist.coverArtId = f.text("composite");
    playlist.duration = f.integer("duration", 0);
    playlist.songCount = f.integer("leafCount", 0);
    playlist.createTime = orNow(plexTime(f, "addedAt"));
    playlist.updateTime = orNow(plexTime(f, "updatedAt"));
    playlist.isPublic = false;
    return playlist;
}

ItemsRead<Song> readPlexTracks(XmlNode container, const QString& sectionId, const QString& serverId,
                               const char* elementName)
{
    // The lambda binds the section and server ids, leaving a reader that takes just the element.
    // It captures them by reference, so it must not be kept beyond this call.
    return readXmlItems<Song>(
        container, elementName, [&](XmlNode e) { return plexTrackFromElement(e, sectionId, serverId); }, "ratingKey");
}

ItemsRead<Album> readPlexAlbums(XmlNode container, const QString& sectionId, const QString& serverId,
                                const char* elementName)
{
    return readXmlItems<Album>(
        container, elementName, [&](XmlNode e) { return plexAlbumFromElement(e, sectionId, serverId); }, "ratingKey");
}

ItemsRead<Artist> readPlexArtists(XmlNode container, const QString& sectionId, const QString& serverId,
                                  const char* elementName)
{
    return readXmlItems<Artist>(
        container, elementName, [&](XmlNode e) { return plexArtistFromElement(e, sectionId, serverId); }, "ratingKey");
}

ItemsRead<Playlist> readPlexPlaylists(XmlNode container, const QString& sectionId, const QString& serverId,
                                      const QString& owner, const char* elementName)
{
    return readXmlItems<Playlist>(
        container, elementName, [&](XmlNode e) { return plexPlaylistOf(e, sectionId, serverId, owner); }, "ratingKey");
}

} // namespace vantelo
