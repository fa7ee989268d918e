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

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"
#include "fakes/TestServerRecords.h"

#include <QDir>
#include <QQuickItem>
#include <QStringList>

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

    // The router's pages with the panels and toasts over them, as the
    // application shows them.
    void loadPages()
    {
        ASSERT_TRUE(screen.loadData(R"(
            import QtQuick
            import Vantelo
            Item {
                RouterView { anchors.fill: parent; router: AppServices.router }
                PanelLayer { controller: AppServices.pageShell.panels; anchors.fill: parent }
                ToastLayer {}
            })")) << screen.errors().toStdString();
    }
    // Goes to `location` and waits for its page, named `page`.
    void open(const QString& location, const char* page)
    {
        ASSERT_TRUE(screen.router().go(location)) << location.toStdString();
        ASSERT_TRUE(waitUntil([&] { return screen.item(QString::fromLatin1(page)) != nullptr; })) << page;
        drainEvents();
    }
    void open(const char* location, const char* page) { open(QString::fromLatin1(location), page); }
    // The view model of the page named `page`.
    template<typename Model>
    Model* model(const char* page) const
    {
        return screen.item(QString::fromLatin1(page))->findChild<Model*>();
    }
    bool checked(const char* row) const { return screen.item(QString::fromLatin1(row))->property("checked").toBool(); }
    bool enabled(const char* row) const { return screen.item(QString::fromLatin1(row))->isEnabled(); }
    // The label a choice row shows for its current value.
    QString shownValue(const char* row) const
    {
        return screen.item(QString::fromLatin1(row))
            ->findChild<QQuickItem*>(QStringLiteral("popupChoiceButton"))
            ->property("displayText")
            .toString();
    }
    // The titles of the shown rows named `name`, in order, or of those checked.
    QStringList rowTitles(const char* name, bool checkedOnly = false) const
    {
        QStringList titles;
        for (QQuickItem* row : screen.items(QString::fromLatin1(name))) {
            if (row->isVisible() && (!checkedOnly || row->property("checked").toBool()))
                titles << row->property("title").toString();
        }
        return titles;
    }
    // Presses the row named `name` whose title is `title`.
    bool pressTitled(const char* name, const QString& title)
    {
        for (QQuickItem* row : screen.items(QString::fromLatin1(name))) {
            if (row->property("title").toString() == title) {
                QMetaObject::invokeMethod(row, "clicked");
                drainEvents();
                return true;
            }
        }
        return false;
    }
    // The toasts shown now, oldest first.
    static QStringList toasts()
    {
        QStringList shown;
        for (int row = 0; row < ToastCenter::instance().count(); ++row)
            shown << ToastCenter::instance().messageAt(row);
        return shown;
    }
    static QString lastToast()
    {
        const ToastCenter& center = ToastCenter::instance();
        return center.count() > 0 ? center.messageAt(center.count() - 1) : QString();
    }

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
