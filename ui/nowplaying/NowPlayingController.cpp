#include "ui/nowplaying/NowPlayingController.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/ThemeSettings.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlayerController.h"

namespace vantelo {

NowPlayingController::NowPlayingController(QObject* parent) : QObject(parent)
{
    appEventBus().eventsOfType<ThemeChangedEvent>().listen(this, [this](const auto&) { updateDiscRotation(); });
}

NowPlayingController::~NowPlayingController()
{
    // A page that goes lets the display sleep again.
    if (m_wakeLock)
        m_wakeLock->setEnabled(false);
}

void NowPlayingController::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    m_connections.clear();
    m_services = services;
    if (services) {
        m_connections << playingEvents(services->playerEvents()).listen(this, [this](const bool&) {
            updateDiscRotation();
            updateKeepAwake();
        });
        m_connections << audioInfoEvents(services->playerEvents()).listen(this, [this](const std::optional<QueueSong>&) {
            updateDiscRotation();
        });
    }
    updateDiscRotation();
    updateKeepAwake();
    emit servicesChanged();
}

void NowPlayingController::setUiState(SharedUiState* state)
{
    if (state == m_uiState)
        return;
    disconnect(m_shownConnection);
    m_uiState = state;
    if (state)
        m_shownConnection = connect(state, &SharedUiState::nowPlayingPanelShownChanged, this,
                                    &NowPlayingController::updateKeepAwake);
    updateKeepAwake();
    emit uiStateChanged();
}

void NowPlayingController::setWakeLock(ScreenWakeLock* lock)
{
    if (lock == m_wakeLock)
        return;
    m_wakeLock = lock;
    updateKeepAwake();
    emit wakeLockChanged();
}

void NowPlayingController::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    updateKeepAwake();
    emit tabsChanged();
}

void NowPlayingController::setTabIndex(int index)
{
    if (index == tabIndex())
        return;
    (m_wide ? m_wideTab : m_narrowTab) = index;
    updateKeepAwake();
    emit tabsChanged();
}

bool NowPlayingController::playing() const
{
    // Each back end knows its own playing states; none counts as not playing.
    const PlayerBackend* backend = m_services ? m_services->controller().playerForType() : nullptr;
    return backend && backend->isPlaying();
}

void NowPlayingController::updateDiscRotation()
{
    const ThemeSettings theme = themeSettingsHolder().isLoaded() ? themeSettings() : ThemeSettings();
    const DiscMotion motion =
        vantelo::discMotion(playing(), theme.albumCoverStyle == AlbumCoverStyle::circle, theme.powerSaveMode);
    if (motion == m_discMotion)
        return;
    m_discMotion = motion;
    emit discMotionChanged();
}

void NowPlayingController::updateKeepAwake()
{
    const bool shown = m_uiState && m_uiState->nowPlayingPanelShown();
    const std::optional<bool> wanted =
        keepAwakeWanted(otherSettingsHolder().isLoaded() && otherSettings().autoKeepScreenOn, shown, tabIndex(), tabCount(), playing());
    if (wanted && m_wakeLock)
        m_wakeLock->setEnabled(*wanted);
}

void NowPlayingController::setLyricsOnly(bool current)
{
    if (current != m_lyricsOnly)
        return;
    m_lyricsOnly = !m_lyricsOnly;
    emit lyricsOnlyChanged();
}

} // namespace vantelo
