/*
 * Builds the text lines about the playing song, with replacement wording where the song or its
 * fields are missing. The link functions choose the pieces and the line functions join them, so a
 * plain line and its linked form read the same. An empty list tells the caller to use the idle
 * wording. The functions keep no state and accept a null song.
 */
#include "ui/nowplaying/SongLineTexts.h"

#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "playback/queue/QueueSong.h"

namespace vantelo {

namespace song_line_texts {
const Message kConnectYourMusic{"connectYourMusic", "连接你的音乐", "連接你的音樂", "Conecta tu música",
                                "Connect your music"};
const Message kEnjoyRadio{"enjoyRadioProgram", "请欣赏电台节目", "請欣賞電台節目", "Disfruta del programa de radio",
                          "Please enjoy the radio program"};
const Message kSongName{"npSongName", "歌曲名", "歌曲名", "Canción", "Song Name"};
const Message kArtistName{"npArtistName", "歌手名", "歌手名", "Artista", "Artist Name"};
} // namespace song_line_texts

QString songTitleLine(const QueueSong* song)
{
    if (!song || song->title.isEmpty())
        return Localization::instance().appTitle();
    return song->title;
}

QString songSubtitleLine(const QueueSong* song)
{
    const QStringList links = songSubtitleLinks(song);
    return links.isEmpty() ? idleSongLine(song && song->isRadioStation()) : links.join(QString());
}

// The placeholder is for a null song only; a song with an empty title gives an empty header.
QString songHeaderTitle(const QueueSong* song)
{
    return song ? song->title : song_line_texts::kSongName.text();
}

QString songHeaderArtistLine(const QueueSong* song)
{
    const QStringList links = songHeaderArtistLinks(song);
    return links.isEmpty() ? idleSongLine(song && song->isRadioStation()) : links.join(QString());
}

namespace {
bool hasArtistOrAlbum(const QueueSong* song)
{
    return song && !(song->artist.trimmed().isEmpty() && song->album.trimmed().isEmpty());
}
} // namespace

QStringList songSubtitleLinks(const QueueSong* song)
{
    if (!hasArtistOrAlbum(song))
        return {};
    const bool both = !song->artist.trimmed().isEmpty() && !song->album.trimmed().isEmpty();
    // Keeps three pieces so that artist and album stay at positions 0 and 2. Artist "A" with an
    // empty album gives "A", "", "", which joins to "A".
    return {song->artist, both ? QStringLiteral(" - ") : QString(), song->album};
}

QStringList songHeaderArtistLinks(const QueueSong* song)
{
    if (!hasArtistOrAlbum(song))
        return {};
    // Only the artist has a placeholder here, so artist "A" with an empty album reads "A - ".
    const QString artist = song->artist.trimmed().isEmpty() ? song_line_texts::kArtistName.text() : song->artist;
    return {artist, QStringLiteral(" - "), song->album};
}

QString idleSongLine(bool radio) { return radio ? song_line_texts::kEnjoyRadio.text() : song_line_texts::kConnectYourMusic.text(); }

} // namespace vantelo
