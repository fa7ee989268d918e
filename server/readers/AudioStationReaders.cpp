/*
 * Turns Audio Station JSON into the application's song, album, artist and playlist records. Each
 * list reader wraps a single-item reader in a lambda and passes it through readAudioStationItems
 * to the shared readJsonItems. Songs, albums and artists meet only through md5Hex of their names,
 * so the readers must hash the same text in the same way or the links between them break.
 */
#include "server/readers/AudioStationReaders.h"

#include "core/text/Digest.h"
#include "model/records/SortKeys.h"
#include "server/readers/ReaderSupport.h"

namespace vantelo {

using namespace readers;

namespace {

// For the parts a song cannot be read without: where optObject gives none, this throws a
// ReplyReadError that names the key.
JsonReplyFields requiredMap(JsonReplyFields& map, std::string_view key)
{
    const auto object = json::optObject(map, key);
    if (!object)
        throw ReplyReadError::missingPart(json::toQString(key));
    return *object;
}

// A name and the digest that stands for its id; empty lists when absent.
void nameWithDigest(const std::optional<QString>& name, QStringList& names, QStringList& ids)
{
    if (!name)
        return;
    // Both lists are set together, so each id belongs to the name at the same index. A text that
    // names several artists stays one entry with one digest.
    names = {*name};
    ids = {md5Hex(*name)};
}

// The factor turns minutes into seconds: position 90 gives 5400 seconds, which is 01:30 on the
// first day.
QDateTime positionTime(qint64 position) { return localTimeAfterEpoch(position * 60); }

// The rating at which a song also counts as starred.
constexpr qint64 kAudioStationStarRating = 5;

} // namespace

Song audioStationSongFromJson(JsonValue item, qint64 position, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "song");
    JsonReplyFields additional = requiredMap(map, "additional");
    JsonReplyFields tag = requiredMap(additional, "song_tag");
    JsonReplyFields audio = requiredMap(additional, "song_audio");
    auto rating = json::optObject(additional, "song_rating");

    Song song = newSong(MusicServerType::audioStation, serverId, defaultSectionId());
    song.id = json::textOr(map, "id");
    song.title = json::textOr(map, "title");
    song.type = json::textOr(map, "type");
    song.path = json::optText(map, "path");
    song.album = json::textOr(tag, "album");
    // Hashed without a check for a missing name, unlike the artists below, so songs without an
    // album name share one albumId.
    song.albumId = md5Hex(song.album);
    nameWithDigest(json::optText(tag, "artist"), song.artists, song.artistIds);
    nameWithDigest(json::optText(tag, "album_artist"), song.albumArtists, song.albumArtistIds);
    song.discNumber = json::intOr(tag, "disc", 0);
    song.track = json::intOr(tag, "track", 0);
    song.year = json::optInt(tag, "year");
    song.trackGain = json::decimalOfAnyText(tag, "rg_track_gain").value_or(0.0);
    song.trackPeak = json::decimalOfAnyText(tag, "rg_track_peak").value_or(0.0);
    song.albumGain = json::decimalOfAnyText(tag, "rg_album_gain").value_or(0.0);
    song.albumPeak = json::decimalOfAnyText(tag, "rg_album_peak").value_or(0.0);
    song.size = json::intOr(audio, "filesize", 0);
    song.suffix = json::textOr(audio, "container", QStringLiteral("mp3"));
    song.duration = json::intOr(audio, "duration", 0);
    // Divided as a decimal and only then made whole: 320000 gives 320.
    song.bitRate = truncated(json::optNumber(audio, "bitrate").value_or(0.0) / 1000.0);
    song.rating = rating ? json::intOr(*rating, "rating", 0) : 0;
    // The star carries the time of this reading, not that of the rating, so reading the same song
    // again gives a later time.
    if (song.rating == kAudioStationStarRating)
        song.starred = nowLocal();
    song.createTime = positionTime(position);
    // The keys are worked out from the record itself, so this stays after the fields are filled.
    computeSortKeys(song);
    return song;
}

Album audioStationAlbumFromJson(JsonValue item, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "album");
    Album album = newAlbum(MusicServerType::audioStation, serverId, defaultSectionId());
    // Looked up once and used twice: as any text for the digest and as optional text for the
    // title. The digest equals a song's albumId when both spell the album alike.
    const auto name = json::field(map, "name");
    album.id = md5Hex(json::anyText(name));
    album.title = json::optText(name, "name").value_or(QString());
    // The title doubles as the cover key, so code that asks for covers gets a name here, not an
    // id.
    album.coverArtId = album.title;
    auto artist = json::optText(map, "album_artist");
    if (!artist)
        artist = json::optText(map, "display_artist");
    // Unlike a song, an album gets exactly one artist entry even when neither field is present: an
    // empty name with its digest.
    const QString artistText = artist.value_or(QString());
    album.artists = {artistText};
    album.albumArtists = album.artists;
    album.artistIds = {md5Hex(artistText)};
    album.albumArtistIds = album.artistIds;
    album.year = json::optInt(map, "year");
    album.createdTime = nowLocal();
    computeAlbumSortKeys(album);
    return album;
}

Artist audioStationArtistFromJson(JsonValue item, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "artist");
    Artist artist = newArtist(MusicServerType::audioStation, serverId, defaultSectionId());
    const auto nameValue = json::field(map, "name");
    // The digest is taken from the name as sent, before "[Unknown]" can replace a blank one for
    // display. Hashing the placeholder instead would cut the link to the songs' artist ids.
    artist.itemId = md5Hex(json::anyText(nameValue));
    const auto name = json::optText(nameValue, "name");
    artist.indexType = indexLetter(name);
    artist.name = name && !name->trimmed().isEmpty() ? *name : QStringLiteral("[Unknown]");
    return artist;
}

Playlist audioStationPlaylistOf(JsonValue item, const QString& owner, const QString& serverId)
{
    JsonReplyFields map = json::asObject(item, "playlist");
    Playlist playlist = newPlaylist(MusicServerType::audioStation, serverId, defaultSectionId());
    playlist.owner = owner;
    const QString name = json::requiredText(map, "name");
    // Only the displayed name is translated; itemId keeps what the station sent, so requests can
    // still refer to the playlist.
    playlist.name = name == QLatin1StringView(kAudioStationSharedSongs) ? msg::sharedSongs.text() : name;
    playlist.itemId = json::textOr(map, "id");
    const QDateTime now = nowLocal();
    playlist.createTime = now;
    playlist.updateTime = now;
    playlist.isPublic = true;
    return playlist;
}

namespace {

template <typename T, typename Reader>
ItemsRead<T> readAudioStationItems(JsonValue list, Reader reader)
{
    return readJsonItems<T>(list, "items", reader, {"id", "name"});
}

} // namespace

ItemsRead<Song> readAudioStationSongs(JsonValue songs, const QString& serverId)
{
    qint64 position = 0;
    // The number is taken before the item is read, so an item that throws has still used up its
    // position and later songs keep their place.
    return readAudioStationItems<Song>(
        songs, [&](JsonValue v) { return audioStationSongFromJson(v, position++, serverId); });
}

ItemsRead<Album> readAudioStationAlbums(JsonValue albums, const QString& serverId)
{
    return readAudioStationItems<Album>(albums, [&](JsonValue v) { return audioStationAlbumFromJson(v, serverId); });
}

ItemsRead<Artist> readAudioStationArtists(JsonValue artists, const QString& serverId)
{
    return readAudioStationItems<Artist>(artists,
                                        [&](JsonValue v) { return audioStationArtistFromJson(v, serverId); });
}

ItemsRead<Playlist> readAudioStationPlaylists(JsonValue playlists, const QString& owner, const QString& serverId)
{
    return readAudioStationItems<Playlist>(playlists,
                                          [&](JsonValue v) { return audioStationPlaylistOf(v, owner, serverId); });
}

namespace msg {
const Message sharedSongs{"sharedSongs", "共享歌曲", "共享歌曲", "Canciones compartidas", "Shared Songs"};
} // namespace msg

} // namespace vantelo
