#pragma once

#include "playback/events/PlayerEventStream.h"
#include "playback/player/MediaAddressSource.h"

#include <QCoroTask>
#include <memory>
#include <utility>
#include <vector>

namespace vantelo {

class NativeBridge;

class AppEventBus;
class CastStreamListener;
class ConnectivityState;
class DlnaPlayer;
class DesktopAudioSession;
class LibraryDatabase;
class LocalPlayer;
class MpvEngine;
class PlayerController;
class QueueRestoreClaim;
class ServerRegistry;
class SettingsSections;
class SharedUiState;
class SleepTimer;

// The player of one run: the process-wide player event stream, the media
// engine, the controller with its back ends, and the sleep timer. Built by the
// composition root once settings and the library are there; lives for the run.
class PlaybackSystem {
public:
    // `engine` was created at the media-engine step; the rest live for the run
    // (`settings`: the player's options and volumes; `native`: the DLNA back
    // end comes only when start-up initialised it).
    PlaybackSystem(MpvEngine& engine, const NativeBridge& native, LibraryDatabase& database,
                   const ServerRegistry& servers, AppEventBus& bus, const ConnectivityState& connectivity,
                   SharedUiState& sharedUiState, SettingsSections& settings,
                   StreamMediaAddresses::ProxyHooks proxy = {});
    ~PlaybackSystem();
    PlaybackSystem(const PlaybackSystem&) = delete;
    PlaybackSystem& operator=(const PlaybackSystem&) = delete;

    // initPlayers, then the stored local volume into the engine.
    QCoro::Task<bool> start();
    // The saved queue's restore by the start, for the work after a server
    // connection: the first call waits for the start and gives whether it
    // restored; later calls give false.
    QCoro::Task<bool> restorePlayQueue();

    PlayerEventStream& playerEvents() { return m_playerEvents; }
    PlayerController& controller() { return *m_controller; }
    LocalPlayer& localPlayer() { return *m_local; }
    // The renderer back end; none when the native bridge did not start.
    DlnaPlayer* dlnaPlayer() { return m_dlna.get(); }
    SleepTimer& sleepTimer() { return *m_sleepTimer; }

private:
    SettingsSections& m_settings;
    std::unique_ptr<QueueRestoreClaim> m_restore;
    PlayerEventStream m_playerEvents;
    std::unique_ptr<DesktopAudioSession> m_session;
    StreamMediaAddresses m_addresses;
    std::unique_ptr<PlayerController> m_controller;
    std::unique_ptr<SleepTimer> m_sleepTimer;
    std::unique_ptr<LocalPlayer> m_local;
    std::unique_ptr<CastStreamListener> m_castStreams;
    std::unique_ptr<DlnaPlayer> m_dlna;
};

} // namespace vantelo
