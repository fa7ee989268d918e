/*
 * Passes the media session's updates on to the main window and the menu-bar strip. The strip's
 * service is asked for anew on each call, so one made later is picked up without rebuilding this
 * object.
 */
#include "library/desktop/DesktopNowPlayingSurfaces.h"

#include "core/async/StartLogged.h"
#include "core/platform/WindowManager.h"
#include "library/desktop/NowPlayingWindowTitle.h"
#include "library/desktop/StatusBarButtons.h"
#include "library/desktop/StatusBarService.h"

namespace vantelo {

void DesktopNowPlayingSurfaces::setNowPlayingTitle(bool playing, const QueueSong* song)
{
    m_window.setTitle(nowPlayingWindowTitle(playing, song));
}

bool DesktopNowPlayingSurfaces::hasStatusBar() const { return m_statusBar() != nullptr; }

void DesktopNowPlayingSurfaces::updateStatusBarLyric(const QString& text)
{
    // The qualified name reaches the free function; unqualified, this member would hide it.
    startLogged(vantelo::updateStatusBarLyric(m_statusBar(), text), "updateStatusBarLyric");
}

void DesktopNowPlayingSurfaces::sendStatusBarButtons(bool playing, const QueueSong* song)
{
    startLogged(vantelo::sendStatusBarButtons(m_statusBar(), statusBarButtons(StatusBarButtonsFor::mediaSession, playing, song)),
                "sendStatusBarButtons");
}

} // namespace vantelo
