#pragma once

#include "playback/session/NowPlayingSurfaces.h"

namespace vantelo {

class WindowManager;

// The media session's desktop surfaces: the main window's title and, once
// start-up made its service, the menu-bar strip. Sends are not awaited;
// their failures are logged.
class DesktopNowPlayingSurfaces final : public NowPlayingSurfaces {
public:
    explicit DesktopNowPlayingSurfaces(WindowManager& window) : m_window(window) {}

    void setNowPlayingTitle(bool playing, const QueueSong* song) override;
    bool hasStatusBar() const override;
    void updateStatusBarLyric(const QString& text) override;
    void sendStatusBarButtons(bool playing, const QueueSong* song) override;

private:
    WindowManager& m_window;
};

} // namespace vantelo
