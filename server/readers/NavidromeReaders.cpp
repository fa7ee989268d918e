/*
 * Turns Navidrome's native JSON maps, and a few Subsonic-style ones, into the application's
 * records. Each reader opens one element as a map, starts from a fresh record stamped with the
 * server and the default section, and fills it key by key; a required value that is absent or
 * malformed raises ReplyReadError and ends that item. Songs and albums pick one of two reply forms
 * by whether "participants" has a value, artists by "stats", and the choice decides which keys
 * become mandatory. Artist names and ids are gathered as NamesAndIds and applied before sort keys
 * are computed. The list readers at the end wrap these single-item readers and return items and
 * failures together.
 */
#include "server/readers/NavidromeReaders.h"

#include "model/records/SortKeys.h"
#include "server/readers/ReaderSupport.h"
#include "server/readers/StructuredLyrics.h"

namespace vantelo {

using namespace readers;

namespace {

// Returns a reference, so kindText must hand back a string that outlives the call.
const QString& navidromeKind() { return kindText(MusicServerType::navidrome); }

// A value whose text must be a decimal number; `whenAbsent` when the key is
// absent, a format error otherwise.
double navidromeDecimal(JsonReplyFields& object, std::string_view key, std::optional<double> whenAbsent)
{
    // The fallback covers only an absent value. With 0.0 as fallback, a missing "duration" gives
    // 0.0, but a "duration" of "abc" still throws; with std::nullopt the missing one throws too.
    const auto value = json::field(object, key);
    if (!value && whenAbsent)
        return *whenAbsent;
    const auto number = json::decimalOfAnyText(value);
    if (!number)
        throw ReplyReadError::badFormat(json::toQString(key), QStringLiteral("a decimal number"), json::anyText(value));
    return *number;
}

// The "name" and "id" of every element of participants[role]; a missing role fails.
NamesAndIds participantsOf(JsonReplyFields& participants, std::string_view role)
{
    // A missing role and an empty list differ: the first throws, naming for example
    // "participants.artist", while the second gives empty names and ids.
    const auto list = json::optArray(participants, role);
    if (!list)
        throw ReplyReadError::missingPart(QStringLiteral("participants.") + json::toQString(role));
    NamesAndIds result;
    for (JsonValue element : *list) {
        // Both texts are required, so names and ids grow together and entry i of one belongs to
        // entry i of the other. One participant lacking either text fails the whole song or album.
        JsonReplyFields participant = json::asObject(element, role);
        result.names.append(json::requiredText(participant, "name"));
        result.ids.append(json::requiredText(participant, "id"));
    }
    return result;
}

// Checks a text that was read earlier as optional, for the branch in which it turns out to be
// mandatory. The key serves only the error message, so it must match the one the text was read
// from.
QString requiredValue(const std::optional<QString>& text, const char* key)
{
    if (!text)
        throw ReplyReadError::wrongType(QString::fromLatin1(key), QStringLiteral("text"), QStringLiteral("nothing"));
    return *text;
}

// Gives exactly one name and one id, or throws when either is absent.
NamesAndIds requiredPair(JsonReplyFields& object, std::string_view nameKey, std::string_view idKey)
{
    return { { json::requiredText(object, nameKey) }, { json::requiredText(object, idKey) } };
}

// Each text is turned into a list on its own, so nothing here ties the presence of a name to that
// of an id.
NamesAndIds optionalPair(JsonReplyFields& object, std::string_view nameKey, std::string_view idKey)
{
    return { oneOrNone(json::optText(object, nameKey)), oneOrNone(json::optText(object, idKey)) };
}

} // namespace

// Keys are read in the order Navidrome writes them.
Song navidromeSongFromJson(JsonValue item, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "song");
    Song song = newSong(MusicServerType::navidrome, serverId, defaultSectionId());
    song.type = navidromeKind();

    // Kept under removeId whatever the source of the map, because song.id below may come from
    // another key.
    song.removeId = json::optText(map, "id");
    const auto mediaFileId = json::optText(map, "mediaFileId");
    // A playlist track with "id" "7" and "mediaFileId" "abc" gets id "abc" and removeId "7". A
    // plain media file with only "id" "7" gets "7" for both, and with neither key the id is an
    // empty string.
    song.id = mediaFileId ? *mediaFileId : song.removeId.value_or(QString());
    // The library path, path and artist texts stay in locals because their use, and whether they
    // are mandatory, is settled only once "participants" has been looked at.
    const auto libraryPath = json::optText(map, "libraryPath");
    const auto path = json::optText(map, "path");
    song.title = json::requiredText(map, "title");
    song.album = json::requiredText(map, "album");
    const auto artistId = json::optText(map, "artistId");
    const auto artist = json::optText(map, "artist");
    const auto albumArtistId = json::optText(map, "albumArtistId");
    const auto albumArtist = json::optText(map, "albumArtist");
    song.albumId = json::requiredText(map, "albumId");
    // Relies on removeId having been set above: an "id" of "7" gives "mf-7".
    if (json::isTrue(map, "hasCoverArt"))
        song.coverArtId = QStringLiteral("mf-") + song.removeId.value_or(QStringLiteral("null"));
    song.track = json::optInt(map, "trackNumber");
    song.discNumber = json::optInt(map, "discNumber");
    song.discSubtitle = json::optText(map, "discSubtitle");
    song.year = json::optInt(map, "year");
    song.size = json::requiredInt(map, "size");
    song.suffix = json::optText(map, "suffix");
    // No fallback is passed, so a song without a duration is refused, whereas an album without one
    // counts as 0.
    song.duration = truncated(navidromeDecimal(map, "duration", std::nullopt));
    song.bitRate = json::requiredInt(map, "bitRate");
    song.lyric = structuredLyricsToLrc(json::optText(map, "lyrics"));
    // A gain or peak with no decimal value is stored as 0.0, so a 0.0 in the record does not tell
    // an absent value from a real zero.
    song.albumGain = json::decimalOfAnyText(map, "rgAlbumGain").value_or(0.0);
    song.albumPeak = json::decimalOfAnyText(map, "rgAlbumPeak").value_or(0.0);
    song.trackGain = json::decimalOfAnyText(map, "rgTrackGain").value_or(0.0);
    song.trackPeak = json::decimalOfAnyText(map, "rgTrackPeak").value_or(0.0);
    song.createTime = parseLocalDateTime(json::rawText(map, "createdAt"));
    // Held back until the end, since only the newer form copies it into the song.
    const auto missing = json::optBool(map, "missing");
    song.playCount = json::intOr(map, "playCount", 0);
    song.lastPlayTime = parseLocalDateTime(json::rawText(map, "playDate"));
    song.rating = json::intOr(map, "rating", 0);
    // The flag decides, not the date: a "starredAt" left beside a "starred" that is not true is
    // ignored.
    if (json::isTrue(map, "starred"))
        song.starred = parseLocalDateTime(json::rawText(map, "starredAt"));

    NamesAndIds artists, albumArtists;
    if (const auto participantsValue = json::field(map, "participants")) {
        JsonReplyFields participants = json::asObject(*participantsValue, "participants");
        // An empty map still marks the newer form, but names nobody, so the flat artist keys are
        // used instead. All four of them are then mandatory.
        if (participants.size() == 0) {
            artists = { { requiredValue(artist, "artist") }, { requiredValue(artistId, "artistId") } };
            albumArtists
                = { { requiredValue(albumArtist, "albumArtist") }, { requiredValue(albumArtistId, "albumArtistId") } };
        } else {
            // A map that is not empty must hold both roles; the flat keys are not used to fill in
            // for a missing one.
            artists = participantsOf(participants, "artist");
            albumArtists = participantsOf(participants, "albumartist");
        }
        const QString library = libraryPath.value_or(QString());
        // The library root decides the separator: "/music" and "a/b.mp3" give "/music/a/b.mp3",
        // while "D:\Music" is joined with a backslash. A root that does not start with "/", an
        // empty one included, takes the backslash.
        const QChar separator = library.startsWith(u'/') ? u'/' : u'\\';
        song.path = library + separator + path.value_or(QString());
        song.missing = missing.value_or(false);
    } else {
        // In the older form the artist texts may be absent, the path is stored as the reply gives
        // it, and song.missing keeps the value newSong gave it.
        artists = { oneOrNone(artist), oneOrNone(artistId) };
        albumArtists = { oneOrNone(albumArtist), oneOrNone(albumArtistId) };
        song.path = path;
    }
    // The lists are moved from here, so they must not be read afterwards. Sort keys come last,
    // when title, album and artists are in place.
    setArtists(song, std::move(artists), std::move(albumArtists));
    computeSortKeys(song);
    return song;
}

// Far more lenient than the native reader: absent texts and numbers get fallbacks or stay unset,
// so a sparse map still yields a song.
Song navidromeSubsonicSongFromJson(JsonValue item, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "song");
    Song song = newSong(MusicServerType::navidrome, serverId, defaultSectionId());
    song.createTime = orNow(parseLocalDateTime(json::rawText(map, "created")));
    song.artists = oneOrNone(json::optText(map, "artist"));
    song.artistIds = oneOrNone(json::optText(map, "artistId"));
    song.id = json::textOr(map, "id");
    song.title = json::textOr(map, "title");
    song.album = json::textOr(map, "album");
    song.albumId = json::textOr(map, "albumId");
    song.discNumber = json::optInt(map, "discNumber");
    // An absent track number becomes 1 here, while the native reader leaves it unset.
    song.track = json::intOr(map, "track", 1);
    song.year = json::optInt(map, "year");
    // Servers write "coverArt"; "coverArtId" is read where a server uses that name.
    const auto coverArt = json::optText(map, "coverArt");
    song.coverArtId = coverArt ? coverArt : json::optText(map, "coverArtId");
    song.size = json::intOr(map, "size", 0);
    song.duration = json::intOr(map, "duration", 0);
    song.bitRate = json::intOr(map, "bitRate", 0);
    song.playCount = json::intOr(map, "playCount", 0);
    song.rating = json::intOr(map, "rating", 0);
    song.contentType = json::optText(map, "contentType");
    song.suffix = json::optText(map, "suffix");
    song.path = json::optText(map, "path");
    // "starred" is itself the date in this form, so there is no separate flag to test as in the
    // native reader.
    song.starred = parseLocalDateTime(json::rawText(map, "starred"));
    song.lastPlayTime = parseLocalDateTime(json::rawText(map, "played"));
    // Taken from the reply, unlike the native reader, which stores navidromeKind().
    song.type = json::textOr(map, "type");
    computeSortKeys(song);
    return song;
}

// The id is first read leniently and becomes mandatory only in the newer form, where it also
// serves as the cover reference. Dates go through parseUtcDateTime, while the song, artist and
// playlist readers use parseLocalDateTime.
Album navidromeAlbumFromJson(JsonValue item, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "album");
    Album album = newAlbum(MusicServerType::navidrome, serverId, defaultSectionId());
    album.id = json::textOr(map, "id");
    album.title = json::requiredText(map, "name");
    album.duration = truncated(navidromeDecimal(map, "duration", 0.0));
    album.songCount = json::requiredInt(map, "songCount");
    album.createdTime = orNow(parseUtcDateTime(json::rawText(map, "createdAt")));
    if (json::isTrue(map, "starred"))
        album.starred = parseUtcDateTime(json::rawText(map, "starredAt"));
    album.rating = navidromeDecimal(map, "rating", 0.0);

    NamesAndIds artists, albumArtists;
    if (const auto participantsValue = json::field(map, "participants")) {
        JsonReplyFields participants = json::asObject(*participantsValue, "participants");
        album.coverArtId = json::requiredText(map, "id");
        const auto maxYear = json::optInt(map, "maxYear");
        // Zero means no year in the newer form: 0 becomes unset, 1999 stays 1999, and an absent
        // value stays unset. The older branch stores the number unchanged.
        album.year = maxYear == 0 ? std::nullopt : maxYear;
        if (participants.size() == 0) {
            // With nobody listed, the album artist stands in for the track artists too. The copy
            // has to be made before both lists are moved into setArtists.
            artists = requiredPair(map, "albumArtist", "albumArtistId");
            albumArtists = artists;
        } else {
            artists = participantsOf(participants, "artist");
            albumArtists = participantsOf(participants, "albumartist");
        }
    } else {
        album.coverArtId = json::optText(map, "id");
        album.year = json::optInt(map, "maxYear");
        artists = optionalPair(map, "artist", "artistId");
        albumArtists = optionalPair(map, "albumArtist", "albumArtistId");
    }
    setArtists(album, std::move(artists), std::move(albumArtists));
    computeAlbumSortKeys(album);
    return album;
}

// The name is read twice: first as optional text for the index letter, then as required, so an
// artist without a name is still refused. Size and album count are mandatory as well.
Artist navidromeArtistFromJson(JsonValue item, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "artist");
    Artist artist = newArtist(MusicServerType::navidrome, serverId, defaultSectionId());
    const auto name = json::optText(map, "name");
    artist.indexType = indexLetter(name);
    artist.itemId = json::textOr(map, "id");
    artist.name = json::requiredText(map, "name");
    artist.biography = json::optText(map, "biography");
    artist.albumCount = json::requiredInt(map, "albumCount");
    artist.songCount = json::optInt(map, "songCount");
    artist.playCount = json::optInt(map, "playCount");
    artist.rating = json::optInt(map, "rating");
    artist.size = navidromeDecimal(map, "size", std::nullopt);
    artist.playDate = parseLocalDateTime(json::rawText(map, "playDate"));
    // The newer form may leave out "starred", which then counts as false; in the older form its
    // absence is an error.
    const bool newer = json::field(map, "stats").has_value();
    const bool starred = newer ? json::optBool(map, "starred").value_or(false) : json::requiredBool(map, "starred");
    if (starred)
        artist.starred = parseLocalDateTime(json::rawText(map, "starredAt"));
    return artist;
}

// Duration, id, name, song count, owner and the public flag are mandatory. Absent or unreadable
// dates become the current time, so they cannot be told from a playlist made just now.
Playlist navidromePlaylistOf(JsonValue item, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "playlist");
    Playlist playlist = newPlaylist(MusicServerType::navidrome, serverId, defaultSectionId());
    playlist.duration = truncated(navidromeDecimal(map, "duration", std::nullopt));
    playlist.itemId = json::requiredText(map, "id");
    playlist.name = json::requiredText(map, "name");
    playlist.songCount = json::requiredInt(map, "songCount");
    // Stored as JSON text without being interpreted; with no rules the field keeps what
    // newPlaylist set.
    if (const auto rules = json::field(map, "rules"))
        playlist.rules = json::jsonText(*rules);
    playlist.owner = json::requiredText(map, "ownerName");
    playlist.isPublic = json::requiredBool(map, "public");
    playlist.comment = json::optText(map, "comment");
    playlist.createTime = orNow(parseLocalDateTime(json::rawText(map, "createdAt")));
    playlist.updateTime = orNow(parseLocalDateTime(json::rawText(map, "updatedAt")));
    return playlist;
}

// There is no shared factory call for stations here, so kind, server and section are set by hand
// and must match what the other readers use.
RadioStation radioStationFromJson(JsonValue item, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "radio");
    RadioStation station;
    station.serverType = navidromeKind();
    station.serverId = serverId;
    station.sectionId = defaultSectionId();
    station.id = json::requiredText(map, "id");
    station.name = json::requiredText(map, "name");
    station.homePageUrl = json::requiredText(map, "homePageUrl");
    station.streamUrl = json::requiredText(map, "streamUrl");
    // The results are dropped on purpose: the calls only make a value of the wrong kind fail the
    // station.
    json::optText(map, "createdAt");
    json::optText(map, "updatedAt");
    return station;
}

// Genres have no id of their own in the reply, so the name is passed for both, and two genres with
// the same text share an id.
Genre navidromeGenreFromJson(JsonValue item)
{
    JsonReplyFields map = json::asObject(item, "genre");
    const QString name = json::requiredText(map, "value");
    const qint64 songCount = json::intOr(map, "songCount", 0);
    const qint64 albumCount = json::intOr(map, "albumCount", 0);
    return newGenre(name, name, defaultSectionId(), navidromeKind(), songCount, albumCount);
}

// The index letter is derived from the stored name, so it must follow the required read of "name".
Artist subsonicJsonArtist(JsonValue item, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "similarArtist");
    Artist artist = newArtist(MusicServerType::navidrome, serverId, defaultSectionId());
    artist.itemId = json::requiredText(map, "id");
    artist.name = json::requiredText(map, "name");
    artist.indexType = indexLetter(artist.name);
    artist.albumCount = json::intOr(map, "albumCount", 0);
    artist.artistImageUrl = json::optText(map, "artistImageUrl");
    return artist;
}

namespace {

// The list readers below share this call, and with it the list name "items" and the id key "id". T
// must be written out by the caller because it cannot be deduced from the reader.
template <typename T, typename Reader> ItemsRead<T> readNavidromeItems(JsonValue list, Reader reader)
{
    return readJsonItems<T>(list, "items", reader, { "id" });
}

} // namespace

// The lambda binds serverId, leaving a reader that takes just the element; the list readers below
// follow the same pattern.
ItemsRead<Song> readNavidromeSongs(JsonValue list, const QString& serverId)
{
    return readNavidromeItems<Song>(list, [&](JsonValue v) { return navidromeSongFromJson(v, serverId); });
}

// For lists in the Subsonic form, whose keys differ from the native ones; the caller has to know
// which form it holds.
ItemsRead<Song> readNavidromeSubsonicSongs(JsonValue list, const QString& serverId)
{
    return readNavidromeItems<Song>(list, [&](JsonValue v) { return navidromeSubsonicSongFromJson(v, serverId); });
}

ItemsRead<Album> readNavidromeAlbums(JsonValue list, const QString& serverId)
{
    return readNavidromeItems<Album>(list, [&](JsonValue v) { return navidromeAlbumFromJson(v, serverId); });
}

ItemsRead<Artist> readNavidromeArtists(JsonValue list, const QString& serverId)
{
    return readNavidromeItems<Artist>(list, [&](JsonValue v) { return navidromeArtistFromJson(v, serverId); });
}

ItemsRead<Playlist> readNavidromePlaylists(JsonValue list, const QString& serverId)
{
    return readNavidromeItems<Playlist>(list, [&](JsonValue v) { return navidromePlaylistOf(v, serverId); });
}

ItemsRead<RadioStation> readRadioStations(JsonValue list, const QString& serverId)
{
    return readNavidromeItems<RadioStation>(list, [&](JsonValue v) { return radioStationFromJson(v, serverId); });
}

} // namespace vantelo
