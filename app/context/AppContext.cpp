/*
 * Builds the services of one run and wires them to each other. The constructor makes the ones that
 * need no player; the engine, the player with the services around it, the download worker and the
 * library sync are made by their own methods on the first call and kept for later calls.
 * createPlayback is the hub: it gets the engine, gives the player its hooks for proxy addresses,
 * lyrics and covers, then attaches volume, play reports and the media session. Those hooks hold
 * plain pointers to services owned here, so the destructor takes the users down before what they
 * use.
 */
#include "app/context/AppContext.h"

#include "app/outcome/ShowOutcome.h"
#include "app/startup/StateHolderRegistry.h"
#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"
#include "core/secrets/MemorySecretBackend.h"
#include "core/secrets/SecretStore.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/SharedUiState.h"
#include "core/shell/TvMode.h"
#include "core/storage/CachePaths.h"
#include "library/covers/CoverRequests.h"
#include "library/downloads/LibraryDownloadRunner.h"
#include "library/lyrics/FoundLyricsSaver.h"
#include "library/lyrics/SongLyricsLookup.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "playback/mpv/MpvEngine.h"
#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerController.h"
#include "playback/report/PlayReportService.h"
#include "playback/service/MobileStreamQuestion.h"
#include "playback/session/MediaSessionHandler.h"
#include "playback/session/MediaSessionStart.h"
#include "library/desktop/DesktopNowPlayingSurfaces.h"
#include "library/desktop/StatusBarService.h"
#include "playback/native/NativeBridge.h"
#include "playback/session/MprisService.h"
#include "playback/volume/VolumeBloc.h"
#include "server/covers/CoverFileCache.h"
#include "server/covers/CoverResolver.h"
#include "server/http/CustomApiExchange.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/http/ProxyRule.h"
#include "server/proxy/CachedSongNotice.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/LocalStreamProxy.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/ServerSettingsSections.h"
#include "store/cache/AudioCacheTrim.h"
#include "store/db/LibraryDatabase.h"
#include "store/sync/ServerSyncRunner.h"

#include <QDBusConnection>
#include <stdexcept>

namespace vantelo {

namespace {

// A song streamed through the proxy: a caching source of its own, reached
// at a new address, so the same song queued twice is two routes.
QCoro::Task<QString> proxiedSongAddress(LocalStreamProxy& proxy, NativeHttpClientHolder& http, AppEventBus& bus,
                                        QueueSong song, QString streamUrl, QString cacheFile)
{
    // The song, address and file are taken by value because the task may be suspended here after
    // the caller's copies are gone. The proxy, the client and the bus are references and have to
    // outlive the task.
    co_await proxy.ensureRunning();
    // Holds the bus by pointer. AppContext declares the bus before the proxy, so the bus is still
    // there when the proxy goes.
    auto announce = [bus = &bus](CachingStreamSource& cached) { announceCachedSong(cached, *bus); };
    auto source = CachingStreamSource::create(http, song.rowId.text(), QUrl(streamUrl), cacheFile, std::move(announce));
    co_return proxy.registerSource(std::move(source));
}

// The playing song's cover as the song lists show it, fetched into the cover cache.
QCoro::Task<SongCover> cachedCoverOf(CoverFileCache& cache, ServerRegistry& servers, QueueSong song)
{
    const CoverResult found = co_await resolveCover(cache, servers, queueSongCoverOf(song, servers));
    co_return SongCover{found.url, found.file};
}

} // namespace

// The defaults give the quiet setup: secrets in memory, nothing on the session bus, and an engine
// that loads as soon as it is made.
AppContext::AppContext() : AppContext(Options()) {}

// Members are built in the order the class declares them, and later ones use earlier ones: the
// sections need the settings store, and the translators need the outside client. The proxy rule is
// a function over the network section, so it is worked out from the current settings whenever the
// client asks.
AppContext::AppContext(Options options)
    : m_bus(std::make_unique<AppEventBus>()),
      m_connectivity(std::make_unique<ConnectivityState>(*m_bus)),
      m_outcomes(std::make_unique<OutcomeListener>(*m_bus)),
      m_settingsStore(std::make_unique<SettingsStore>()),
      m_settings(std::make_unique<SettingsSections>(*m_settingsStore)),
      m_nativeBridge(std::make_unique<NativeBridge>()),
      m_serverSettings(std::make_unique<ServerSettingsSections>(*m_settingsStore)),
      m_platform(std::make_unique<PlatformServices>()),
      m_secrets(options.systemSecretService
                    ? systemSecretStore()
                    : std::make_unique<SecretStore>(std::make_unique<MemorySecretBackend>(), nullptr)),
      m_sharedUiState(std::make_unique<SharedUiState>()),
      m_mobileStreamQuestion(std::make_unique<MobileStreamQuestion>()),
      m_tvMode(std::make_unique<TvMode>()),
      m_customApiExchange(std::make_unique<CapturedCustomApiExchange>()),
      m_outsideHttp(std::make_unique<NativeHttpClientHolder>(
          [network = &m_settings->network] { return currentProxyRule(*network); })),
      m_translators(std::make_unique<LyricsTranslators>(*m_outsideHttp, m_settings->customApi)),
      m_servers(std::make_unique<ServerRegistry>()),
      m_database(std::make_unique<LibraryDatabase>()),
      m_streamProxy(std::make_unique<LocalStreamProxy>()),
      m_coverCache(
          std::make_unique<CoverFileCache>(CachePaths::metadataCacheDir(), *m_outsideHttp, m_settings->customApi)),
      m_audioCacheTrim(std::make_unique<AudioCacheTrim>(m_settings->transform)),
      m_options(std::move(options)),
      m_stateHolders(std::make_unique<StateHolderRegistry>())
{
}

AppContext::~AppContext()
{
    // The holders first: they use every other service.
    m_stateHolders.reset();
    // The worker's player hook reads m_playback, so the worker goes while the player is still
    // there.
    m_downloads.reset();
    m_serverSync.reset();
    // Built on the media session, the controller and the volume holder, so it goes before all
    // three.
    m_mpris.reset();
    // The session was given a plain pointer to the now-playing surfaces. Those are not reset here
    // and go with the remaining members, after it.
    m_mediaSession.reset();
    m_foundLyrics.reset();
    m_playReports.reset();
    m_volume.reset();
    m_playback.reset();
    // The player was built over the engine, so the engine waits until the player is gone.
    m_mediaEngine.reset();
    // The registry still exists at this point; it and the members not reset above are destroyed
    // after this body, in reverse order of declaration.
    if (m_servers)
        m_servers->detachClientDevice();
}

StatusBarService& AppContext::createStatusBar()
{
    // Assigning destroys an earlier instance, so a pointer kept from before would dangle. The
    // now-playing surfaces get a function that asks again instead.
    m_statusBar = std::make_unique<StatusBarService>();
    return *m_statusBar;
}

MpvEngine& AppContext::createMediaEngine()
{
    // A second call keeps the first engine, so the options count only once. The proxy rule is set
    // again on each call.
    if (!m_mediaEngine)
        m_mediaEngine = std::make_unique<MpvEngine>(
            m_options.mediaEngineOptions,
            m_options.deferMediaEngine ? MpvEngine::Startup::Later : MpvEngine::Startup::Now);
    m_mediaEngine->setProxyRule([network = &m_settings->network] { return currentProxyRule(*network); });
    // On a throw the engine stays in m_mediaEngine, so the next call tests that same instance
    // again.
    if (!m_mediaEngine->isValid())
        throw std::runtime_error("the media engine could not be created");
    return *m_mediaEngine;
}

void AppContext::startMediaEngine()
{
    if (m_mediaEngine)
        m_mediaEngine->startLater();
}

PlaybackSystem& AppContext::playback() const
{
    if (!m_playback)
        throw std::logic_error("the player was not created");
    return *m_playback;
}

VolumeBloc& AppContext::volume() const
{
    // Called only for its throw: without a player there is no volume holder to dereference.
    playback();
    return *m_volume;
}

MediaSessionHandler& AppContext::mediaSession() const
{
    playback();
    return *m_mediaSession;
}

PlaybackSystem& AppContext::createPlayback()
{
    if (!m_playback) {
        // Plain pointers to the services themselves, which stay at the same address for as long as
        // their unique_ptr holds them.
        LocalStreamProxy* proxy = m_streamProxy.get();
        NativeHttpClientHolder* http = m_outsideHttp.get();
        StreamMediaAddresses::ProxyHooks hooks;
        // The lambda is not a coroutine itself. It passes everything on as arguments, so the
        // returned task does not depend on the lambda's captures staying alive.
        hooks.addressFor = [proxy, http, bus = m_bus.get()](QueueSong song, QString streamUrl, QString cacheFile) {
            return proxiedSongAddress(*proxy, *http, *bus, std::move(song), std::move(streamUrl),
                                      std::move(cacheFile));
        };
        hooks.restart = [proxy] { return proxy->restartAfterPlaybackError(); };
        // Making the engine may throw. m_playback is then still null, so hasPlayback stays false
        // and a later call starts over.
        m_playback = std::make_unique<PlaybackSystem>(createMediaEngine(), *m_nativeBridge, *m_database, *m_servers, *m_bus,
                                                      *m_connectivity, *m_sharedUiState, *m_settings,
                                                      std::move(hooks));
        PlayerController& controller = m_playback->controller();
        // Made before MPRIS below, which takes a pointer to it.
        m_volume = std::make_unique<VolumeBloc>(controller, m_playback->playerEvents(), *m_settings);
        ServerRegistry* servers = m_servers.get();
        LibraryDatabase* database = m_database.get();
        SectionHolder<CustomApiConfig>* customApi = &m_settings->customApi;
        controller.setLyricsLookup([servers, database, http, customApi](QueueSong song) {
            return lookUpLyrics(*servers, *database, *http, *customApi, std::move(song));
        });
        CoverFileCache* covers = m_coverCache.get();
        controller.setCoverLookup(
            [servers, covers](QueueSong song) { return cachedCoverOf(*covers, *servers, std::move(song)); });
        m_foundLyrics = std::make_unique<FoundLyricsSaver>(*m_bus, *m_database, controller);
        // Both follow the player from its start on.
        m_playReports = std::make_unique<PlayReportService>(controller, m_playback->playerEvents(), *m_bus,
                                                            *m_servers, *m_database, *m_outsideHttp,
                                                            m_settings->transform);
        // Passed as a function because the status bar can be made or replaced later; it answers
        // null until there is one.
        m_nowPlayingSurfaces = std::make_unique<DesktopNowPlayingSurfaces>(
            m_platform->windowManager(), [this] { return m_statusBar.get(); });
        m_mediaSession =
            startMediaSession(controller, m_playback->playerEvents(), *m_bus, m_nowPlayingSurfaces.get());
        if (m_options.mediaSessionOnSessionBus) {
            PlatformServices* platform = m_platform.get();
            m_mpris = std::make_unique<MprisService>(*m_mediaSession, controller, m_volume.get(), [platform] {
                platform->windowManager().show();
                platform->windowManager().focus();
            });
            // Registered last, once the service is complete and stored, so a call from the bus
            // finds a finished object.
            m_mpris->registerOn(QDBusConnection::sessionBus());
        }
    }
    return *m_playback;
}

LibraryDownloadRunner& AppContext::downloads()
{
    if (!m_downloads) {
        // The two empty braces are the network and player hooks, filled in below.
        DownloadServices services{*m_servers, *m_outsideHttp, *m_coverCache, *m_bus, *m_settings, {}, {}};
        services.onMobileNetwork = [connectivity = m_connectivity.get()] {
            return isMobileOrMeteredNetwork(connectivity->current());
        };
        // Looks at m_playback at each call, so the worker may be made before the player: it gets
        // null until createPlayback has run, and the controller afterwards.
        services.player = [this]() -> PlayerController* { return m_playback ? &m_playback->controller() : nullptr; };
        m_downloads = std::make_unique<LibraryDownloadRunner>(*m_database, std::move(services));
    }
    return *m_downloads;
}

ServerSyncRunner& AppContext::serverSync()
{
    // Needs only the servers, the library and the data-fetch section, so the sync can be used
    // without a player.
    if (!m_serverSync)
        m_serverSync = std::make_unique<ServerSyncRunner>(*m_servers, *m_database, m_settings->dataFetch);
    return *m_serverSync;
}

} // namespace vantelo
