/*
 * Builds the page shell's holders around one router, then feeds them from the player and the
 * settings in two separate attach calls. The constructor needs only the router, so a run without
 * playback can skip attachPlayback().
 */
#include "ui/root/PageShell.h"

#include "ui/router/AppRouter.h"

#include "core/bus/AppEventBus.h"
#include "server/settings/SignInNotKept.h"

#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerBackend.h"
#include "playback/player/PlayerController.h"
#include "playback/sleep/SleepTimer.h"
#include "core/settings/SettingsSections.h"
#include "server/settings/ServerSettingsSections.h"

namespace vantelo {

// Members are built in declaration order, not in this list's order: m_currentRoute and m_library
// must stay declared before m_sidebar, which takes both.
PageShell::PageShell(AppRouter& router, QObject* parent)
    : QObject(parent), m_currentRoute(router.bus()), m_sidebar(router, m_currentRoute, m_library), m_genreHint(router),
      m_searchBox(router)
{
    router.bus().eventsOfType<SignInNotKeptEvent>().listen(
        this, [this](const SignInNotKeptEvent& server) { m_loginOverlay.signInAgain(server); });
}

void PageShell::attachPlayback(PlaybackSystem& playback, AppEventBus& bus)
{
    m_nowPlaying.attach(playback.playerEvents(), playback.controller().currentSong(), bus);
    const PlayerBackend* backend = playback.controller().playerForType();
    // The playing holder starts as not playing when playerForType() gives null.
    m_playing.attach(playback.playerEvents(), backend && backend->isPlaying());
    m_sleepTimer.setSleepTimer(&playback.sleepTimer());
}

void PageShell::attachSettings(SettingsSections& settings, ServerSettingsSections& serverSettings)
{
    m_library.startFrom(serverSettings.clientDevice);
    m_updateInfo.setCustomContent(&settings.customContent);
    m_updateInfo.setNetwork(&settings.network);
    m_sleepTimer.setPlayerSettings(&settings.player);
    m_searchBox.setHistory(&serverSettings.musicServer);
}

} // namespace vantelo
