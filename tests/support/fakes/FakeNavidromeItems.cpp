/*
 * Turns records of the in-memory library into the JSON text of Navidrome's replies, one function
 * per kind of object. The song and playlist track forms write their own ids and then share
 * ndMediaFileFields, so a field added there shows up in both. Albums and artists are looked up by
 * id on each call, and a failed lookup gives empty names instead of an error. The starred flag is
 * written either way, but its date only when there is one.
 */
#include "fakes/FakeNavidromeItems.h"

#include "fakes/JsonText.h"

namespace vantelo::test {

namespace {

// Returns a finished array holding one person, so callers must insert it with raw.
QByteArray ndParticipant(const QString& id, const QString& name)
{
    return "[" + JsonObjectText().text("id", id).text("name", name).done() + "]";
}

// The fields of a media file after its ids, in the order Navidrome writes them.
void ndMediaFileFields(JsonObjectText& out, const FakeSubsonicLibrary& library, const FakeSubsonicSong& song)
{
    // Either lookup may give null, which is why each use below is guarded.
    const FakeSubsonicAlbum* album = library.album(song.albumId);
    const FakeSubsonicArtist* artist = library.artistOfSong(song);
    const QString artistId = artist ? artist->id : QString();
    const QString artistName = artist ? artist->name : QString();
    const QString albumName = album ? album->name : QString();
    // The path is built from names: "Intro" by "Ann" on "Dawn" with suffix "flac" gives
    // "Ann/Dawn/Intro.flac". The year falls back to 0 both when the album is unknown and when it
    // has no year. The added 0.25 makes the duration fractional, so 180 seconds goes out as
    // 180.25.
    out.text("libraryPath", QStringLiteral("/music"))
        .text("path", artistName + u'/' + albumName + u'/' + song.title + u'.' + song.suffix)
        .text("title", song.title)
        .text("album", albumName)
        .text("artistId", artistId)
        .text("artist", artistName)
        .text("albumArtistId", artistId)
        .text("albumArtist", artistName)
        .text("albumId", song.albumId)
        .boolean("hasCoverArt", true)
        .number("trackNumber", song.track)
        .number("discNumber", song.discNumber)
        .number("year", album && album->year ? *album->year : 0)
        .number("size", song.audio.size())
        .text("suffix", song.suffix)
        .decimal("duration", song.duration + 0.25)
        .number("bitRate", song.bitRate);
    // The lyrics are JSON carried inside a string field, hence text and not raw: a reader has to
    // parse the value a second time. Songs without lyrics lack the key altogether.
    if (!song.lyrics.isEmpty())
        out.text("lyrics", navidromeStructuredLyrics(song.lyrics));
    out.date("createdAt", song.created).boolean("missing", false).number("playCount", song.playCount);
    if (song.played)
        out.date("playDate", *song.played);
    out.number("rating", song.userRating).boolean("starred", song.starred.has_value());
    if (song.starred)
        out.date("starredAt", *song.starred);
    // The library gives a song one artist, so the same array serves both roles.
    const QByteArray people = ndParticipant(artistId, artistName);
    out.raw("participants", "{\"artist\":" + people + ",\"albumartist\":" + people + "}");
}

} // namespace

// Plain lyrics have no timing, so each line gets a made-up start one second after the line before:
// "a\nb" yields starts 0 and 1000.
QString navidromeStructuredLyrics(const QString& plainLyrics)
{
    if (plainLyrics.isEmpty())
        return QString();
    QByteArray lines;
    int second = 0;
    // split keeps empty parts, so a blank line takes up its own second and a trailing newline adds
    // one last empty line.
    for (const QString& line : plainLyrics.split(u'\n')) {
        if (!lines.isEmpty())
            lines.append(',');
        // The post-increment uses the current second and then advances it; widening to qint64
        // comes before the multiplication.
        lines.append(JsonObjectText().number("start", qint64(second++) * 1000).text("value", line).done());
    }
    return QString::fromUtf8("[" + JsonObjectText().text("lang", QStringLiteral("xxx")).raw("line", "[" + lines + "]").boolean("synced", true).done() + "]");
}

QByteArray navidromeSongJson(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song)
{
    JsonObjectText out;
    out.text("id", song.id);
    ndMediaFileFields(out, library, song);
    return out.done();
}

// The entry's id is its position, while mediaFileId names the song. A song listed twice therefore
// yields two entries that differ in id but share mediaFileId.
QByteArray navidromeTrackJson(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song, int position,
                              const QString& playlistId)
{
    JsonObjectText out;
    out.text("id", QString::number(position)).text("mediaFileId", song.id).text("playlistId", playlistId);
    ndMediaFileFields(out, library, song);
    return out.done();
}

QByteArray navidromeAlbumJson(const FakeSubsonicLibrary& library, const FakeSubsonicAlbum& album)
{
    // Only the name depends on this lookup. The artist id is written from the album itself, so
    // unlike in a song it survives an unknown artist.
    const FakeSubsonicArtist* artist = library.artist(album.artistId);
    const QString artistName = artist ? artist->name : QString();
    const auto songs = library.songsOfAlbum(album.id);
    qint64 duration = 0;
    // Sums the whole seconds without the 0.25 that media files add: three songs of 180 seconds
    // give 540, not 540.75.
    for (const FakeSubsonicSong* song : songs)
        duration += song->duration;
    JsonObjectText out;
    out.text("id", album.id)
        .text("name", album.name)
        .number("songCount", songs.size())
        .decimal("duration", double(duration))
        .date("createdAt", album.created)
        .boolean("starred", album.starred.has_value());
    if (album.starred)
        out.date("starredAt", *album.starred);
    // An album without a year reports maxYear 0 and doesn't leave the key out.
    out.number("rating", album.userRating)
        .number("maxYear", album.year.value_or(0))
        .text("genre", album.genre)
        .text("artistId", album.artistId)
        .text("artist", artistName)
        .text("albumArtistId", album.artistId)
        .text("albumArtist", artistName);
    const QByteArray people = ndParticipant(album.artistId, artistName);
    out.raw("participants", "{\"artist\":" + people + ",\"albumartist\":" + people + "}");
    return out.done();
}

QByteArray navidromeArtistJson(const FakeSubsonicLibrary& library, const FakeSubsonicArtist& artist)
{
    JsonObjectText out;
    // albumCount follows the library at the time of the call, whereas size is the same 1048576 for
    // every artist and stats is always an empty object.
    out.text("id", artist.id)
        .text("name", artist.name)
        .number("albumCount", library.albumsOfArtist(artist.id).size())
        .number("rating", artist.userRating)
        .decimal("size", 1024.0 * 1024.0)
        .raw("stats", "{}")
        .boolean("starred", artist.starred.has_value());
    if (artist.starred)
        out.date("starredAt", *artist.starred);
    return out.done();
}

QByteArray navidromePlaylistJson(const FakeSubsonicLibrary& library, const FakeSubsonicPlaylist& playlist)
{
    qint64 duration = 0;
    // An entry whose song is unknown adds no time but still counts in songCount: three entries,
    // one of them unknown and the others 200 seconds each, give 400 and 3. Repeated songs count
    // each time.
    for (const QString& id : playlist.entries) {
        if (const FakeSubsonicSong* song = library.song(id))
            duration += song->duration;
    }
    return JsonObjectText()
        .text("id", playlist.id)
        .text("name", playlist.name)
        .text("comment", playlist.comment)
        .decimal("duration", double(duration))
        .number("songCount", playlist.entries.size())
        .text("ownerName", playlist.owner)
        .boolean("public", playlist.isPublic)
        .date("createdAt", playlist.created)
        .date("updatedAt", playlist.changed)
        .done();
}

QByteArray navidromeRadioJson(const FakeRadioStation& station)
{
    // All stations share one fixed creation time, so sorting by createdAt can't tell them apart.
    return JsonObjectText()
        .text("id", station.id)
        .text("name", station.name)
        .text("homePageUrl", station.homePageUrl)
        .text("streamUrl", station.streamUrl)
        .text("createdAt", QStringLiteral("2024-01-05T10:00:00Z"))
        .done();
}

QByteArray navidromeSubsonicSongJson(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song)
{
    const FakeSubsonicAlbum* album = library.album(song.albumId);
    const FakeSubsonicArtist* artist = library.artistOfSong(song);
    // Here the duration stays a whole number, 180 where the media file form says 180.25. The cover
    // id is derived from the song id, so song "s1" has "mf-s1". An unknown album leaves its name
    // empty but keeps albumId, while an unknown artist empties both name and id.
    return JsonObjectText()
        .text("id", song.id)
        .text("title", song.title)
        .text("album", album ? album->name : QString())
        .text("albumId", song.albumId)
        .text("artist", artist ? artist->name : QString())
        .text("artistId", artist ? artist->id : QString())
        .number("track", song.track)
        .number("discNumber", song.discNumber)
        .number("duration", song.duration)
        .number("bitRate", song.bitRate)
        .text("suffix", song.suffix)
        .text("contentType", song.contentType)
        .number("size", song.audio.size())
        .date("created", song.created)
        .text("coverArt", QStringLiteral("mf-") + song.id)
        .text("type", QStringLiteral("music"))
        .done();
}

} // namespace vantelo::test
