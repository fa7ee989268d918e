#pragma once

#include "core/settings/SettingsSections.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppEventBus;
class AppRouter;
class LibraryDatabase;
class PlayerController;
class NowPlaying;
class StatusBarService;
class MpvEngine;
class PlayerBackend;
class CapturedCustomApiExchange;
class LyricsTranslators;
class NativeHttpClientHolder;
class QuoteNotifier;
class SecretStore;
class AudioCacheTrim;
class ServerRegistry;
class SleepTimer;
class TvMode;

// What the settings pages need of the application: the settings sections and
// their writers, the router, the event bus, the run's TV mode, the servers
// (which library is in use) and the player's sleep timer (none without
// playback). It also follows the two values every settings list reads: the
// TV layout and whether rows draw their leading icons ("showSettingIcon").
// QML: `settingsServices`, handed to each page's view model.
class SettingsPageServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the root view")
    Q_PROPERTY(bool showIcons READ showIcons NOTIFY showIconsChanged)
    Q_PROPERTY(bool tvMode READ tvMode NOTIFY tvModeChanged)
public:
    SettingsPageServices(SettingsSections& settings, AppRouter& router, AppEventBus& bus, TvMode& tvMode,
                         const ServerRegistry& servers, std::function<SleepTimer*()> sleepTimer,
                         QObject* parent = nullptr);
    ~SettingsPageServices() override;

    SettingsSections& settings() const { return m_settings; }
    AppRouter& router() const { return m_router; }
    AppEventBus& bus() const { return m_bus; }
    const ServerRegistry& servers() const { return m_servers; }
    // The player's sleep timer; null without playback.
    SleepTimer* sleepTimer() const { return m_sleepTimer ? m_sleepTimer() : nullptr; }

    bool showIcons() const;
    bool tvMode() const;

    // The player controller; null without playback.
    PlayerController* player() const;
    void setPlayer(PlayerController* player);
    // The library database; null when the run has none (screen tests).
    LibraryDatabase* database() const { return m_database; }
    void setDatabase(LibraryDatabase* database) { m_database = database; }
    // The menu-bar lyric strip's channel of the moment (none without the
    // host's) and what plays, for the lyric settings page.
    void setStatusBar(std::function<StatusBarService*()> statusBar) { m_statusBar = std::move(statusBar); }
    StatusBarService* statusBar() const { return m_statusBar ? m_statusBar() : nullptr; }
    void setNowPlaying(std::function<const NowPlaying*()> nowPlaying) { m_nowPlaying = std::move(nowPlaying); }
    const NowPlaying* nowPlaying() const { return m_nowPlaying ? m_nowPlaying() : nullptr; }
    // The media engine (its output devices) and the back end now playing
    // (asked to switch device); none without playback.
    void setAudioOutput(MpvEngine* engine, std::function<PlayerBackend*()> currentBackend);
    MpvEngine* mediaEngine() const;
    PlayerBackend* currentBackend() const { return m_currentBackend ? m_currentBackend() : nullptr; }
    // The custom interfaces' parts: the secret store their keys go to, the
    // translators their keys make, the exchange the lyric interface answered
    // last. Null in a run (or a test) without them.
    void setCustomApiParts(SecretStore* secrets, LyricsTranslators* translators,
                           CapturedCustomApiExchange* lastExchange);
    SecretStore* secrets() const { return m_secrets; }
    LyricsTranslators* translators() const { return m_translators; }
    CapturedCustomApiExchange* lastExchange() const;
    // The client of outside services and the page shell's list-end quote.
    void setQuoteParts(NativeHttpClientHolder* outsideHttp, QuoteNotifier* quote);
    NativeHttpClientHolder* outsideHttp() const { return m_outsideHttp; }
    QuoteNotifier* quote() const;
    // The storage page's: the held storage figures and their scan, the
    // library (local song rows) and the row key of the song being played
    // (none while nothing plays). Without them the page shows the figures 0.
    void setStorage(AudioCacheTrim* trim, LibraryDatabase* database,
                    std::function<std::optional<QString>()> playingRowKey);
    AudioCacheTrim* audioCacheTrim() const;
    std::optional<QString> playingRowKey() const;

signals:
    void showIconsChanged();
    void tvModeChanged();
    // The interface language's choices were opened: a switch may come next.
    void languageChoiceOpened();

private:
    SettingsSections& m_settings;
    AppRouter& m_router;
    AppEventBus& m_bus;
    QPointer<TvMode> m_tvMode;
    const ServerRegistry& m_servers;
    std::function<SleepTimer*()> m_sleepTimer;
    // The theme section's icon switch, followed while it is loaded.
    std::optional<ObservableValue<bool>::ListenerId> m_iconListener;
    QPointer<PlayerController> m_player;
    LibraryDatabase* m_database = nullptr;
    std::function<StatusBarService*()> m_statusBar;
    std::function<const NowPlaying*()> m_nowPlaying;
    MpvEngine* m_engine = nullptr;
    std::function<PlayerBackend*()> m_currentBackend;
    SecretStore* m_secrets = nullptr;
    LyricsTranslators* m_translators = nullptr;
    QPointer<CapturedCustomApiExchange> m_lastExchange;
    NativeHttpClientHolder* m_outsideHttp = nullptr;
    QPointer<QuoteNotifier> m_quote;
    QPointer<AudioCacheTrim> m_audioCacheTrim;
    std::function<std::optional<QString>()> m_playingRowKey;
};

} // namespace vantelo
