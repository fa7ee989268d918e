#pragma once

#include <QString>

namespace vantelo {

struct QueueSong;

// "Playing - <title>" or "Paused - <title>" in the catalogue's language; the
// product name in place of the title without a song.
QString nowPlayingWindowTitle(bool playing, const QueueSong* song);

} // namespace vantelo
