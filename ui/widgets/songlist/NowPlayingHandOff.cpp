/*
 * Closes the now-playing panel at the start, then watches the window's panel flag and turns a
 * later raise into a page push, asking the setting and shown at that moment.
 */
#include "ui/widgets/songlist/NowPlayingHandOff.h"

#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/SharedUiState.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

void NowPlayingHandOff::start(SongsPageServices* services, std::function<bool()> shown)
{
    if (!services || !services->shell() || !services->shell()->uiState)
        return;
    m_services = services;
    m_shown = std::move(shown);
    SharedUiState* uiState = services->shell()->uiState;
    closeNowPlayingPanel(*uiState);
    // Starting again replaces the connection, so one raise does not push two pages.
    disconnect(m_flag);
    m_flag = connect(uiState, &SharedUiState::nowPlayingPanelShownChanged, this, &NowPlayingHandOff::flagChanged);
}

void NowPlayingHandOff::flagChanged()
{
    if (!m_services || !m_services->shell() || !m_services->shell()->uiState)
        return;
    const SongsPageShell& shell = *m_services->shell();
    // An empty shown counts as on screen.
    if (shell.uiState->nowPlayingPanelShown() && m_services->settings().other.get().autoOpenPlayingPage
        && (!m_shown || m_shown()))
        shell.router.pushNamed(QStringLiteral("nowPlaying"));
}

} // namespace vantelo
