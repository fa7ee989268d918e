#pragma once

#include <QStringList>

namespace vantelo {

struct QueueSong;

// The playback buttons the menu-bar strip offers, left to right: "previous",
// "pause" while playing (else "play"), "next", then "unlove" for a starred
// song or "love" (also without a song). The media session leaves the star
// button out for an internet radio station; the lyric settings page keeps it.
enum class StatusBarButtonsFor { mediaSession, settingsPage };

QStringList statusBarButtons(StatusBarButtonsFor list, bool playing, const QueueSong* song);

} // namespace vantelo
