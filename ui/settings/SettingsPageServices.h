#pragma once

#include "core/settings/SettingsSections.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace vantelo {

class AppEventBus;
class AppRouter;
class AudioCacheTrim;
class LibraryDatabase;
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

    // The storage page's: the held storage figures and their scan, the
    // library (local song rows) and the row key of the song being played
    // (none while nothing plays). Without them the page shows the figures 0.
    void setStorage(AudioCacheTrim* trim, LibraryDatabase* database,
                    std::function<std::optional<QString>()> playingRowKey);
    AudioCacheTrim* audioCacheTrim() const;
    LibraryDatabase* database() const { return m_database; }
    std::optional<QString> playingRowKey() const;

signals:
    void showIconsChanged();
    void tvModeChanged();

private:
    SettingsSections& m_settings;
    AppRouter& m_router;
    AppEventBus& m_bus;
    QPointer<TvMode> m_tvMode;
    const ServerRegistry& m_servers;
    std::function<SleepTimer*()> m_sleepTimer;
    // The theme section's icon switch, followed while it is loaded.
    std::optional<ObservableValue<bool>::ListenerId> m_iconListener;
    QPointer<AudioCacheTrim> m_audioCacheTrim;
    LibraryDatabase* m_database = nullptr;
    std::function<std::optional<QString>()> m_playingRowKey;
};

} // namespace vantelo
