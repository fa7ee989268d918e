/*
 * Builds the playback objects of one run, starts them and takes them down in a fixed order. The
 * controller exists before the sleep timer and the back ends, which are then made known to it; the
 * DLNA back end joins only when the native bridge is initialised. start() has the controller
 * initialise the back ends, sets the stored local volume and hands the outcome to the restore
 * claim, through which restorePlayQueue() answers.
 */
#include "playback/player/PlaybackSystem.h"

#include "core/settings/SettingsSections.h"
#include "core/logging/Log.h"
#include "playback/dlna/CastStreamListener.h"
#include "playback/dlna/DlnaPlayer.h"
#include "playback/native/NativeBridge.h"
#include "playback/player/AudioSession.h"
#include "playback/player/LocalPlayer.h"
#include "playback/player/PlayerController.h"
#include "playback/player/QueueRestoreClaim.h"
#include "playback/sleep/SleepTimer.h"

#include <QPointer>

namespace vantelo {

// Members are built in the order the header declares them, so m_playerEvents exists before the
// controller takes a reference to it, and the controller before the sleep timer.
PlaybackSystem::PlaybackSystem(MpvEngine& engine, const NativeBridge& native, LibraryDatabase& database,
                               const ServerRegistry& servers, AppEventBus& bus, const ConnectivityState& connectivity,
                               SharedUiState& sharedUiState, SettingsSections& settings,
                               StreamMediaAddresses::ProxyHooks proxy)
    : m_settings(settings), m_restore(std::make_unique<QueueRestoreClaim>()), m_session(std::make_unique<DesktopAudioSession>()),
      m_addresses(servers, settings.transform, connectivity, std::move(proxy)),
      m_controller(
          std::make_unique<PlayerController>(m_playerEvents, database, bus, connectivity, sharedUiState, settings)),
      m_sleepTimer(std::make_unique<SleepTimer>(*m_controller, bus))
{
    m_controller->setSleepTimer(m_sleepTimer.get());
    m_local = std::make_unique<LocalPlayer>(
        engine, *m_session, m_addresses, bus, settings,
        LocalPlayer::Options{settings.other.get().allowPlayWithOtherApps, settings.player.get().volumeFadeInOut});
    m_controller->registerBackend(m_local.get());
    if (!native.isInitialized()) {
        logWarning(QStringLiteral("[dlna] the native bridge did not start: no renderer back end"));
        // m_castStreams and m_dlna stay null from here on, so dlnaPlayer() gives null.
        return;
    }
    m_castStreams = std::make_unique<CastStreamListener>(m_addresses, settings.network);
    DlnaPlayer::Hooks hooks;
    // Reads the setting at each call, so a volume changed later is seen.
    hooks.volume = [&settings] { return settings.player.get().dlnaVolume; };
    m_dlna = std::make_unique<DlnaPlayer>(native.dlnaCreate(), *m_castStreams, *m_session, std::move(hooks));
    m_controller->registerBackend(m_dlna.get());
}

PlaybackSystem::~PlaybackSystem()
{
    // The back ends first: the controller forgets each before it goes.
    m_controller->unregisterBackend(m_dlna.get());
    // The DLNA player was given a reference to m_castStreams, so it has to go before it.
    m_dlna.reset();
    m_castStreams.reset();
    m_controller->unregisterBackend(m_local.get());
    m_local.reset();
    m_sleepTimer.reset();
    m_controller.reset();
    m_restore.reset();
}

QCoro::Task<bool> PlaybackSystem::start()
{
    // The system may be destroyed during the wait. The destructor drops m_local before the
    // controller, so a null pointer here means the members must not be touched any more.
    QPointer<PlayerController> controller(m_controller.get());
    const QPointer<QueueRestoreClaim> restore(m_restore.get());
    const bool started = co_await m_controller->initPlayers();
    // Without a fade the engine would keep its own full volume.
    if (started && controller)
        co_await m_local->setVolume(m_settings.player.get().localVolume);
    // A failed start is reported too, as the first claim waits for the start's outcome.
    if (restore)
        restore->finish(started);
    co_return started;
}

QCoro::Task<bool> PlaybackSystem::restorePlayQueue()
{
    return m_restore->claim();
}

} // namespace vantelo
