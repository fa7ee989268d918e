#pragma once

#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/SharedUiState.h"
#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlayerController.h"
#include "playback/sleep/SleepTimer.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "ui/settings/SettingsPageServices.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/panel/PanelController.h"
#include "tests/store/support/LibraryFixture.h"

#include "FakeClock.h"
#include "QmlScreen.h"
#include "fakes/TestServerRecords.h"

#include <QDir>

namespace vantelo::test {

// A settings page on screen over a real settings file (every section loaded
// with its defaults), a real sleep timer on a player, a server registry and
// the English catalogue. `stored<T>()` reads a section back from the file.
class SettingsPagesFixture : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        settingsFile = QDir(dirs.root()).filePath(QStringLiteral("settings.json"));
        settingsStore.openAt(settingsFile);
#define VANTELO_TEST_SECTION_DEFAULTS(Record, name) settings.name.set(Record{});
        VANTELO_CORE_SETTINGS_SECTIONS(VANTELO_TEST_SECTION_DEFAULTS)
#undef VANTELO_TEST_SECTION_DEFAULTS
        services.emplace(settings, screen.router(), appBus, screen.tvMode(), registry,
                         [this]() -> SleepTimer* { return &timer; });
        screen.services().setSettingsServices(&*services);
        screen.pageShell().sleepTimer()->setSleepTimer(&timer);
        screen.pageShell().loginOverlay()->close();
        ToastCenter::instance().clear();
        useLanguage(AppLanguage::en);
    }
    void TearDown() override
    {
        screen.services().setSettingsServices(nullptr);
        ToastCenter::instance().clear();
        useLanguage(AppLanguage::system);
        Theme::instance().applySettings(ThemeSettings{});
        settingsStore.close();
    }

    static void useLanguage(AppLanguage language)
    {
        Localization::instance().setLanguageSource([language] { return language; });
        Localization::instance().refresh();
    }

    // The section as the settings file holds it now.
    template<typename Record>
    Record stored() const
    {
        SettingsStore reader;
        reader.openAt(settingsFile);
        return reader.loadSection<Record>();
    }
    bool storedHas(const char* sectionKey) const
    {
        SettingsStore reader;
        reader.openAt(settingsFile);
        return reader.readJson(QString::fromLatin1(sectionKey)).has_value();
    }

    // Makes a server of `type` the one in use.
    void useServer(MusicServerType type, bool directMode)
    {
        ServerCredentials user;
        user.username = QStringLiteral("u");
        user.password = QStringLiteral("p");
        ServerConfigPtr config = newServerConfig({user}, {}, type);
        config->directMode = directMode;
        registry.attachClientDeviceRecord(newClientDevice(testDeviceIdentity(), {config}, config->id()));
    }

    bool rowShown(const char* name) const
    {
        QQuickItem* row = screen.item(QString::fromLatin1(name));
        return row && row->isVisible();
    }
    bool pressRow(const char* name)
    {
        QQuickItem* row = screen.item(QString::fromLatin1(name));
        if (!row)
            return false;
        QMetaObject::invokeMethod(row, "clicked");
        drainEvents();
        return true;
    }
    QString currentLocation() { return screen.router().currentLocation(); }

    ScopedFakeClock clock;
    QString settingsFile;
    SettingsStore settingsStore;
    SettingsSections settings{settingsStore};
    ServerRegistry registry;
    QmlScreen screen{appBus, QSize(1000, 900)};
    PlayerEventStream events;
    SharedUiState sharedUiState;
    PlayerController controller{events, database, appBus, connectivity, sharedUiState, settings};
    SleepTimer timer{controller, appBus};
    std::optional<SettingsPageServices> services;
};

} // namespace vantelo::test
