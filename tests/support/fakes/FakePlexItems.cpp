/*
 * Renders the items of a fake music library as Plex XML by appending to byte arrays, with no XML
 * writer behind it. Text taken from the library goes through plexAttribute before it lands between
 * double quotes, while numbers and fixed text are written as they are. Optional values leave their
 * attribute out rather than writing it empty, so a client meets the gaps it has to cope with. The
 * part key and the lyric stream id written into a track are the same ones the server later takes
 * apart to find the song again.
 */
#include "fakes/FakePlexItems.h"

namespace vantelo::test {

namespace {

QByteArray seconds(const QDateTime& time) { return QByteArray::number(time.toSecsSinceEpoch()); }

// A rating of 0 means unrated and writes no attribute. The starred time is reported as
// lastRatedAt, independently of the rating. With neither set the result is empty, and otherwise it
// starts with a space so it can be appended straight after another attribute.
QByteArray ratingAttributes(int userRating, const std::optional<QDateTime>& starred)
{
    QByteArray text;
    if (userRating > 0)
        text += " userRating=\"" + QByteArray::number(userRating) + "\"";
    if (starred)
        text += " lastRatedAt=\"" + seconds(*starred) + "\"";
    return text;
}

} // namespace

// Escapes &, <, > and the double quote but not the apostrophe, so the result belongs inside double
// quotes only.
QByteArray plexAttribute(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// Song "s1" with suffix "flac" gives "/library/parts/s1/file.flac". The server takes the id from
// the fourth slash-separated field and compares the whole path with this key, so both must change
// together.
QString plexPartKey(const FakeSubsonicSong& song)
{
    return QStringLiteral("/library/parts/") + song.id + QStringLiteral("/file.") + song.suffix;
}

// The album and the artist are looked up on their own and either may be missing, in which case the
// parent or grandparent attributes are left out. The extra bytes are not escaped here and must
// begin with a space.
QByteArray plexTrackXml(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song, const QByteArray& extra)
{
    const FakeSubsonicAlbum* album = library.album(song.albumId);
    const FakeSubsonicArtist* artist = library.artistOfSong(song);
    QByteArray xml = "<Track ratingKey=\"" + plexAttribute(song.id) + "\" key=\"/library/metadata/"
                     + plexAttribute(song.id) + "\" type=\"track\" title=\"" + plexAttribute(song.title) + "\"";
    if (artist)
        xml += " grandparentRatingKey=\"" + plexAttribute(artist->id) + "\" grandparentTitle=\""
               + plexAttribute(artist->name) + "\"";
    if (album) {
        xml += " parentRatingKey=\"" + plexAttribute(album->id) + "\" parentTitle=\"" + plexAttribute(album->name)
               + "\" parentThumb=\"/library/metadata/" + plexAttribute(album->id) + "/thumb/1700000000\"";
        if (album->year)
            xml += " parentYear=\"" + QByteArray::number(*album->year) + "\"";
    }
    xml += " index=\"" + QByteArray::number(song.track) + "\" parentIndex=\"" + QByteArray::number(song.discNumber)
           + "\"" + ratingAttributes(song.userRating, song.starred) + " viewCount=\""
           + QByteArray::number(song.playCount) + "\"";
    if (song.played)
        xml += " lastViewedAt=\"" + seconds(*song.played) + "\"";
    // Songs hold seconds and the XML wants milliseconds: 245 becomes 245000. Widening to qint64
    // first keeps a long duration from overflowing int.
    xml += " duration=\"" + QByteArray::number(qint64(song.duration) * 1000) + "\" addedAt=\"" + seconds(song.created)
           + "\"" + extra + ">";
    const QByteArray partKey = plexAttribute(plexPartKey(song));
    xml += "<Media bitrate=\"" + QByteArray::number(song.bitRate) + "\" audioCodec=\"" + plexAttribute(song.suffix)
           + "\" container=\"" + plexAttribute(song.suffix) + "\"><Part key=\"" + partKey + "\" file=\"/music/"
           + plexAttribute(song.id) + "." + plexAttribute(song.suffix) + "\" size=\""
           + QByteArray::number(song.audio.size()) + "\">";
    xml += "<Stream id=\"a-" + plexAttribute(song.id) + "\" streamType=\"2\" gain=\"-6.5\" peak=\"0.98\"/>";
    if (!song.lyrics.isEmpty())
        xml += "<Stream id=\"ly-" + plexAttribute(song.id) + "\" streamType=\"4\" codec=\"lrc\"/>";
    xml += "</Part></Media></Track>";
    return xml;
}

QByteArray plexAlbumXml(const FakeSubsonicLibrary& library, const FakeSubsonicAlbum& album)
{
    const FakeSubsonicArtist* artist = library.artist(album.artistId);
    QByteArray xml = "<Directory ratingKey=\"" + plexAttribute(album.id) + "\" type=\"album\" title=\""
                     + plexAttribute(album.name) + "\"";
    if (artist)
        xml += " parentRatingKey=\"" + plexAttribute(artist->id) + "\" parentTitle=\"" + plexAttribute(artist->name)
               + "\"";
    if (album.year)
        xml += " year=\"" + QByteArray::number(*album.year) + "\"";
    xml += " thumb=\"/library/metadata/" + plexAttribute(album.id) + "/thumb/1700000000\"" + " leafCount=\""
           + QByteArray::number(library.songsOfAlbum(album.id).size()) + "\" addedAt=\"" + seconds(album.created) + "\""
           + ratingAttributes(album.userRating, album.starred) + "/>";
    return xml;
}

QByteArray plexArtistXml(const FakeSubsonicArtist& artist, const QByteArray& children)
{
    QByteArray xml = "<Directory ratingKey=\"" + plexAttribute(artist.id) + "\" type=\"artist\" title=\""
                     + plexAttribute(artist.name) + "\" summary=\"" + plexAttribute(artist.biography) + "\""
                     + ratingAttributes(artist.userRating, artist.starred);
    if (children.isEmpty())
        return xml + "/>";
    return xml + ">" + children + "</Directory>";
}

// Entries whose song is no longer in the library add nothing to the duration but still count in
// leafCount, which is the plain number of entries.
QByteArray plexPlaylistXml(const FakeSubsonicLibrary& library, const FakeSubsonicPlaylist& playlist)
{
    qint64 duration = 0;
    for (const QString& id : playlist.entries) {
        if (const FakeSubsonicSong* song = library.song(id))
            duration += qint64(song->duration) * 1000;
    }
    return "<Playlist ratingKey=\"" + plexAttribute(playlist.id) + "\" key=\"/playlists/" + plexAttribute(playlist.id)
           + "/items\" type=\"playlist\" title=\"" + plexAttribute(playlist.name) + "\" summary=\""
           + plexAttribute(playlist.comment) + "\" smart=\"0\" playlistType=\"audio\" composite=\"/playlists/"
           + plexAttribute(playlist.id) + "/composite/1\" leafCount=\"" + QByteArray::number(playlist.entries.size())
           + "\" duration=\"" + QByteArray::number(duration) + "\" addedAt=\"" + seconds(playlist.created)
           + "\" updatedAt=\"" + seconds(playlist.changed) + "\"/>";
}

// Empty lines are kept and use up a second: "a", an empty line and "b" start at 0, 1000 and 2000
// ms. Empty lyrics would still give one empty line, so the server answers 404 before calling this.
QByteArray plexLyricsXml(const QString& plainLyrics)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?><MediaContainer size="1"><Lyrics provider="com.plexapp.agents.lyricfind">)";
    int second = 0;
    for (const QString& line : plainLyrics.split(u'\n')) {
        xml += "<Line startOffset=\"" + QByteArray::number(qint64(second++) * 1000) + "\"><Span text=\""
               + plexAttribute(line) + "\"/></Line>";
    }
    return xml + "</Lyrics></MediaContainer>";
}

} // namespace vantelo::test
