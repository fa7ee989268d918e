#pragma once

#include <QString>

namespace vantelo {

struct QueueSong;

// The desktop surfaces the media session refreshes after each publication:
// the window title and the menu-bar lyric strip. Their texts and button list
// are the strip's own; the session only says when and with what.
class NowPlayingSurfaces {
public:
    virtual ~NowPlayingSurfaces() = default;

    // The window title for the play state and the current song (none: the product name).
    virtual void setNowPlayingTitle(bool playing, const QueueSong* song) = 0;
    // Whether the strip's service exists.
    virtual bool hasStatusBar() const = 0;
    virtual void updateStatusBarLyric(const QString& text) = 0;
    // The strip's playback buttons for the play state and song.
    virtual void sendStatusBarButtons(bool playing, const QueueSong* song) = 0;
};

} // namespace vantelo
