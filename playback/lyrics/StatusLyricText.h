#pragma once

#include "playback/lyrics/CurrentLyricsBloc.h"

namespace vantelo {

// The lines of the current song at `position` (plus the song's lyric offset),
// or none when there is nothing new: no song, no lines, short lyrics ignored,
// a position of 0 ms or less, or the line the holder already shows.
std::optional<LyricsLines> statusLyricText(CurrentLyricsBloc& holder, std::chrono::microseconds position);

} // namespace vantelo
