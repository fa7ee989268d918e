#pragma once

#include "playback/session/NowPlayingSurfaces.h"

#include <functional>

namespace vantelo {

class StatusBarService;
class WindowManager;

// The media session's desktop surfaces: the main window's title and, once
// start-up made its service, the menu-bar strip. Sends are not awaited;
// their failures are logged.
class DesktopNowPlayingSurfaces final : public NowPlayingSurfaces {
public:
    // `statusBar` answers the strip's service of the moment (none: no strip).
    DesktopNowPlayingSurfaces(WindowManager& window, std::function<StatusBarService*()> statusBar)
        : m_window(window), m_statusBar(std::move(statusBar))
    {
    }

    void setNowPlayingTitle(bool playing, const QueueSong* song) override;
    bool hasStatusBar() const override;
    void updateStatusBarLyric(const QString& text) override;
    void sendStatusBarButtons(bool playing, const QueueSong* song) override;

private:
    WindowManager& m_window;
    std::function<StatusBarService*()> m_statusBar;
};

} // namespace vantelo
