#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace vantelo {

class AudioCacheTrim;
class CapturedCustomApiExchange;
class ConnectivityState;
class CoverFileCache;
class DesktopNowPlayingSurfaces;
class FoundLyricsSaver;
class LibraryDatabase;
class LibraryDownloadRunner;
class LocalStreamProxy;
class LyricsTranslators;
class MediaSessionHandler;
class MobileStreamQuestion;
class MprisService;
class MpvEngine;
class PlaybackSystem;
class NativeHttpClientHolder;
class PlatformServices;
class PlayReportService;
class SecretStore;
class ServerRegistry;
struct ServerSettingsSections;
class ServerSyncRunner;
class SettingsSections;
class SettingsStore;
class AppEventBus;
class NativeBridge;
class StatusBarService;
class SharedUiState;
class StateHolderRegistry;
class TvMode;
class VolumeBloc;
class OutcomeListener;

// The process-wide services of one run: built once when the application
// starts and handed from here to whatever needs them, through constructor
// parameters. A test builds its own context, or only the parts it needs.
//
// Besides these, the process keeps a few globals in one place each: the
// injectable clock, the log, the clipboard, and the catalogue and toast centre that QML shows.
class AppContext {
public:
    struct Options {
        // Options of the media engine ("ao" = "null" for tests without sound).
        std::vector<std::pair<QString, QString>> mediaEngineOptions;
        // Offer the media session on the desktop's session bus (MPRIS); the
        // application does, tests keep off the user's bus.
        bool mediaSessionOnSessionBus = false;
        // Keep secrets in the system's secret service; tests keep them in memory.
        bool systemSecretService = false;
        // Load the media engine only when `startMediaEngine` is called (the
        // application does after its first frame); player commands wait for it.
        bool deferMediaEngine = false;
    };
    AppContext();
    explicit AppContext(Options options);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    PlatformServices& platform() const { return *m_platform; }
    // The run's broadcast channel between parts that do not know each other.
    AppEventBus& bus() const { return *m_bus; }
    // The network kind of the run, followed from the platform by start-up.
    ConnectivityState& connectivity() const { return *m_connectivity; }
    // The settings file of this run, opened by its start-up step.
    SettingsStore& settingsStore() const { return *m_settingsStore; }
    // The settings sections of this run, saved to that store and filled by the settings start-up step:
    // the core sections and those that hold server records.
    SettingsSections& settings() const { return *m_settings; }
    ServerSettingsSections& serverSettings() const { return *m_serverSettings; }
    // Passwords, tokens and keys, kept out of the settings file.
    SecretStore& secrets() const { return *m_secrets; }
    SharedUiState& sharedUiState() const { return *m_sharedUiState; }
    // Asked before streaming over a mobile network while that is not allowed;
    // the shell sets how.
    MobileStreamQuestion& mobileStreamQuestion() const { return *m_mobileStreamQuestion; }
    // Whether the television layouts are in use; set by start-up and the connect page.
    TvMode& tvMode() const { return *m_tvMode; }
    // The outside-services HTTP client and the last custom-interface exchange it made.
    NativeHttpClientHolder& outsideHttp() const { return *m_outsideHttp; }
    CapturedCustomApiExchange& customApiExchange() const { return *m_customApiExchange; }
    // The lyric translators the screens offer, made from the custom API settings.
    LyricsTranslators& translators() const { return *m_translators; }
    ServerRegistry& servers() const { return *m_servers; }
    // Opened by a start-up step; closed until then.
    LibraryDatabase& database() const { return *m_database; }
    // The loopback proxy through which streamed songs are cached, the cover
    // image cache and the audio cache trim.
    LocalStreamProxy& streamProxy() const { return *m_streamProxy; }
    CoverFileCache& coverCache() const { return *m_coverCache; }
    AudioCacheTrim& audioCacheTrim() const { return *m_audioCacheTrim; }
    // The download worker and the library sync that the background-task
    // holder drives; made on first use (the worker reloads the player's
    // current song whenever the player exists).
    LibraryDownloadRunner& downloads();
    ServerSyncRunner& serverSync();
    // Filled with the application's state holders when the root window is built.
    StateHolderRegistry& stateHolders() const { return *m_stateHolders; }

    // The native services; start-up initialises them before playback is built.
    NativeBridge& nativeBridge() const { return *m_nativeBridge; }
    // The channel of the menu-bar lyric strip, made by its start-up step
    // (replacing any earlier one); none before that.
    StatusBarService& createStatusBar();
    StatusBarService* statusBar() const { return m_statusBar.get(); }

    // The media engine, made at the media-engine start-up step; throws when
    // the engine cannot be created.
    MpvEngine& createMediaEngine();
    // None before createMediaEngine.
    MpvEngine* mediaEngine() const { return m_mediaEngine.get(); }
    // Starts a deferred media engine; nothing otherwise.
    void startMediaEngine();
    // The player over the engine, the library and the servers, the volume
    // holder that follows it, the play reporter and the system media session;
    // once settings and the library are there.
    PlaybackSystem& createPlayback();
    // These throw before createPlayback (a start-up that stopped early).
    PlaybackSystem& playback() const;
    bool hasPlayback() const { return m_playback != nullptr; }
    VolumeBloc& volume() const;
    MediaSessionHandler& mediaSession() const;

private:
    // Declared in the order they are built; the holders, which use the rest, go first.
    std::unique_ptr<AppEventBus> m_bus;
    std::unique_ptr<ConnectivityState> m_connectivity;
    // Shows the outcomes that operations publish on the bus.
    std::unique_ptr<OutcomeListener> m_outcomes;
    std::unique_ptr<SettingsStore> m_settingsStore;
    std::unique_ptr<SettingsSections> m_settings;
    std::unique_ptr<NativeBridge> m_nativeBridge;
    std::unique_ptr<ServerSettingsSections> m_serverSettings;
    std::unique_ptr<PlatformServices> m_platform;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<SharedUiState> m_sharedUiState;
    std::unique_ptr<MobileStreamQuestion> m_mobileStreamQuestion;
    std::unique_ptr<TvMode> m_tvMode;
    std::unique_ptr<CapturedCustomApiExchange> m_customApiExchange;
    std::unique_ptr<NativeHttpClientHolder> m_outsideHttp;
    std::unique_ptr<LyricsTranslators> m_translators;
    std::unique_ptr<ServerRegistry> m_servers;
    std::unique_ptr<LibraryDatabase> m_database;
    std::unique_ptr<LocalStreamProxy> m_streamProxy;
    std::unique_ptr<CoverFileCache> m_coverCache;
    std::unique_ptr<AudioCacheTrim> m_audioCacheTrim;
    Options m_options;
    std::unique_ptr<MpvEngine> m_mediaEngine;
    std::unique_ptr<PlaybackSystem> m_playback;
    std::unique_ptr<VolumeBloc> m_volume;
    std::unique_ptr<PlayReportService> m_playReports;
    std::unique_ptr<FoundLyricsSaver> m_foundLyrics;
    std::unique_ptr<StatusBarService> m_statusBar;
    std::unique_ptr<DesktopNowPlayingSurfaces> m_nowPlayingSurfaces;
    std::unique_ptr<MediaSessionHandler> m_mediaSession;
    std::unique_ptr<MprisService> m_mpris;
    std::unique_ptr<ServerSyncRunner> m_serverSync;
    std::unique_ptr<LibraryDownloadRunner> m_downloads;
    std::unique_ptr<StateHolderRegistry> m_stateHolders;
};

} // namespace vantelo
