/*
 * Holds three shared interface values. A setter stores and announces a value only when it differs
 * from the current one, and it stores before emitting, so handlers reading the property back see
 * the new value.
 */
#include "core/shell/SharedUiState.h"

namespace vantelo {

void SharedUiState::setNowPlayingPanelShown(bool shown)
{
    if (m_nowPlayingPanelShown == shown)
        return;
    m_nowPlayingPanelShown = shown;
    emit nowPlayingPanelShownChanged();
}

void SharedUiState::setMultiSelectBar(QObject* bar)
{
    if (m_multiSelectBar == bar)
        return;
    m_multiSelectBar = bar;
    emit multiSelectBarChanged();
}

void SharedUiState::setLoginPageActive(bool active)
{
    if (m_loginPageActive == active)
        return;
    m_loginPageActive = active;
    emit loginPageActiveChanged();
}

bool closeNowPlayingPanel(SharedUiState& state)
{
    state.setNowPlayingPanelShown(false);
    return false;
}

} // namespace vantelo
