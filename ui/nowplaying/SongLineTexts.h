#pragma once

#include <QStringList>

namespace vantelo {

struct QueueSong;

// The lines that tell what is playing (bars, info strip, song header).

// The song's title; the product name without a song or a title.
QString songTitleLine(const QueueSong* song);
// Artist and album joined by " - " (either may be blank); when both are
// blank, "Please enjoy the radio program" for a radio station and "Connect
// your music" otherwise (also without a song).
QString songSubtitleLine(const QueueSong* song);
// The now-playing page's header: the title, "Song Name" without a song; the
// artist ("Artist Name" when blank) and the album joined by " - " even when
// one is blank, or the idle line when both are.
QString songHeaderTitle(const QueueSong* song);
QString songHeaderArtistLine(const QueueSong* song);
// The same two lines cut for their links: artist, separator, album; empty
// when the line is the idle text.
QStringList songSubtitleLinks(const QueueSong* song);
QStringList songHeaderArtistLinks(const QueueSong* song);
// The subtitle's text for a song whose artist and album are both blank.
QString idleSongLine(bool radio);

} // namespace vantelo
