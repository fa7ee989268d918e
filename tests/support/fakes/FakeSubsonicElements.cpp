/*
 * Turns items of a FakeSubsonicLibrary into SubsonicReplyNode elements for songs, albums, artists
 * and playlists. A builder copies the fields of the item it is given and looks up related items by
 * id, so album and artist names come from the library as it stands at that moment. Totals such as
 * song counts and durations are worked out on each call, with nothing cached here. A playlist with
 * entries reuses the song builder under another element name.
 */
#include "fakes/FakeSubsonicElements.h"

namespace vantelo::test {

namespace {

// Converting to UTC first gives one form whatever zone the time carries: noon UTC on 1 January
// 2023 becomes 2023-01-01T12:00:00.000Z.
QString isoDate(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

// An unset time becomes an invalid QVariant, the same mark for no value that the builders below
// pass to setIfAny for missing names, years and ratings.
QVariant optionalDate(const std::optional<QDateTime>& time)
{
    return time ? QVariant(isoDate(*time)) : QVariant();
}

} // namespace

SubsonicReplyNode subsonicSongNode(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song,
                                   const QString& elementName)
{
    // Both lookups may give null: with an unknown album id the album name, year and genre have no
    // value, while the song's own fields are still written.
    const FakeSubsonicAlbum* album = library.album(song.albumId);
    const FakeSubsonicArtist* artist = library.artistOfSong(song);
    SubsonicReplyNode node(elementName);
    // Cover art carries the album id, the same value subsonicAlbumNode writes, so a song and its
    // album name one picture. The year is tested as an optional, so a stored year of 0 counts as a
    // value, while a rating of 0 does not.
    node.set(QStringLiteral("id"), song.id)
        .set(QStringLiteral("parent"), song.folderId)
        .set(QStringLiteral("isDir"), false)
        .set(QStringLiteral("title"), song.title)
        .setIfAny(QStringLiteral("album"), album ? QVariant(album->name) : QVariant())
        .setIfAny(QStringLiteral("artist"), artist ? QVariant(artist->name) : QVariant())
        .set(QStringLiteral("track"), song.track)
        .setIfAny(QStringLiteral("year"), album && album->year ? QVariant(*album->year) : QVariant())
        .setIfAny(QStringLiteral("genre"), album && !album->genre.isEmpty() ? QVariant(album->genre) : QVariant())
        .set(QStringLiteral("coverArt"), song.albumId)
        .set(QStringLiteral("size"), qint64(song.audio.size()))
        .set(QStringLiteral("contentType"), song.contentType)
        .set(QStringLiteral("suffix"), song.suffix)
        .set(QStringLiteral("duration"), song.duration)
        .set(QStringLiteral("bitRate"), song.bitRate)
        .set(QStringLiteral("path"), song.subsonicPath())
        .set(QStringLiteral("playCount"), song.playCount)
        .setIfAny(QStringLiteral("played"), optionalDate(song.played))
        .set(QStringLiteral("discNumber"), song.discNumber)
        .set(QStringLiteral("created"), isoDate(song.created))
        .set(QStringLiteral("albumId"), song.albumId)
        .setIfAny(QStringLiteral("artistId"), artist ? QVariant(artist->id) : QVariant())
        .set(QStringLiteral("type"), QStringLiteral("music"))
        .setIfAny(QStringLiteral("userRating"), song.userRating > 0 ? QVariant(song.userRating) : QVariant())
        .setIfAny(QStringLiteral("starred"), optionalDate(song.starred));
    return node;
}

SubsonicReplyNode subsonicAlbumNode(const FakeSubsonicLibrary& library, const FakeSubsonicAlbum& album)
{
    const FakeSubsonicArtist* artist = library.artist(album.artistId);
    // Count and duration both come from this list: three songs of 200 seconds give songCount 3 and
    // duration 600, and an album without songs gives 0 for both.
    const auto songs = library.songsOfAlbum(album.id);
    int duration = 0;
    for (const FakeSubsonicSong* song : songs)
        duration += song->duration;
    SubsonicReplyNode node(QStringLiteral("album"));
    // The artistId is written even when the library has no such artist; just the name depends on
    // the lookup.
    node.set(QStringLiteral("id"), album.id)
        .set(QStringLiteral("name"), album.name)
        .setIfAny(QStringLiteral("artist"), artist ? QVariant(artist->name) : QVariant())
        .set(QStringLiteral("artistId"), album.artistId)
        .set(QStringLiteral("coverArt"), album.id)
        .set(QStringLiteral("songCount"), int(songs.size()))
        .set(QStringLiteral("duration"), duration)
        .set(QStringLiteral("playCount"), library.albumPlayCount(album.id))
        .set(QStringLiteral("created"), isoDate(album.created))
        .setIfAny(QStringLiteral("year"), album.year ? QVariant(*album.year) : QVariant())
        .setIfAny(QStringLiteral("genre"), album.genre.isEmpty() ? QVariant() : QVariant(album.genre))
        .setIfAny(QStringLiteral("userRating"), album.userRating > 0 ? QVariant(album.userRating) : QVariant())
        .setIfAny(QStringLiteral("starred"), optionalDate(album.starred));
    return node;
}

SubsonicReplyNode subsonicArtistNode(const FakeSubsonicLibrary& library, const FakeSubsonicArtist& artist,
                                     const QString& elementName)
{
    SubsonicReplyNode node(elementName);
    // The prefix turns artist ar1 into cover id ar-ar1, unlike songs and albums, whose cover id is
    // the bare album id.
    node.set(QStringLiteral("id"), artist.id)
        .set(QStringLiteral("name"), artist.name)
        .set(QStringLiteral("coverArt"), QStringLiteral("ar-") + artist.id)
        .set(QStringLiteral("albumCount"), int(library.albumsOfArtist(artist.id).size()))
        .setIfAny(QStringLiteral("userRating"), artist.userRating > 0 ? QVariant(artist.userRating) : QVariant())
        .setIfAny(QStringLiteral("starred"), optionalDate(artist.starred));
    return node;
}

SubsonicReplyNode subsonicPlaylistNode(const FakeSubsonicLibrary& library, const FakeSubsonicPlaylist& playlist,
                                       bool withEntries)
{
    int duration = 0;
    // Ids without a song in the library add nothing to the duration, and an id listed twice counts
    // twice.
    for (const QString& id : playlist.entries) {
        if (const FakeSubsonicSong* song = library.song(id))
            duration += song->duration;
    }
    SubsonicReplyNode node(QStringLiteral("playlist"));
    // songCount is the length of the id list, not the number of songs found: three ids, one of
    // them unknown, with songs of 200 seconds give songCount 3 and duration 400.
    node.set(QStringLiteral("id"), playlist.id)
        .set(QStringLiteral("name"), playlist.name)
        .setIfAny(QStringLiteral("comment"), playlist.comment.isEmpty() ? QVariant() : QVariant(playlist.comment))
        .set(QStringLiteral("owner"), playlist.owner)
        .set(QStringLiteral("public"), playlist.isPublic)
        .set(QStringLiteral("songCount"), int(playlist.entries.size()))
        .set(QStringLiteral("duration"), duration)
        .set(QStringLiteral("created"), isoDate(playlist.created))
        .set(QStringLiteral("changed"), isoDate(playlist.changed));
    if (withEntries) {
        // This call comes before the loop, so it is made for an empty playlist too. Entries follow
        // in playlist order.
        node.list(QStringLiteral("entry"));
        for (const QString& id : playlist.entries) {
            if (const FakeSubsonicSong* song = library.song(id))
                node.add(subsonicSongNode(library, *song, QStringLiteral("entry")));
        }
    }
    return node;
}

} // namespace vantelo::test
