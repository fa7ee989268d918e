#include "ui/widgets/ScreenSettings.h"
#include "core/bus/AppEventBus.h"

#include "core/settings/SettingsSections.h"
#include "server/settings/ServerSettingsSections.h"
#include "ui/nowplaying/ControlBarModel.h"
#include "ui/shell/ListEndState.h"
#include "ui/root/PageShell.h"
#include "ui/root/QmlTypes.h"

#include "QmlScreen.h"
#include "fakes/TestServerRecords.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

const QByteArray kBarOnly = R"(
    import QtQuick
    import Vantelo
    Item {
        property ControlBarModel bar: ControlBarModel { settings: AppSettings }
    })";

ControlBarModel* loadBar(test::QmlScreen& screen)
{
    if (!screen.loadData(kBarOnly))
        return nullptr;
    return qobject_cast<ControlBarModel*>(screen.root()->property("bar").value<QObject*>());
}

} // namespace

// A view model QML makes reads the sections of its own engine's AppSettings,
// and follows a change made through them.
TEST(ScreenSettings, AppSettingsHandsTheEnginesSectionsToTheViewModels)
{
    SettingsSections sections;
    OtherSettings other;
    other.rewindSeconds = 10;
    sections.other.set(other);
    ScreenSettings settings(sections);
    test::QmlScreen screen;
    setQmlSettings(screen.engine(), settings);
    ControlBarModel* bar = loadBar(screen);
    ASSERT_NE(bar, nullptr) << screen.errors().toStdString();
    EXPECT_EQ(bar->settings(), &settings);
    EXPECT_EQ(bar->rewindIcon(), "replay_10");

    QSignalSpy rewind(bar, &ControlBarModel::rewindChanged);
    sections.other.get().rewindSeconds = 15;
    EXPECT_EQ(rewind.count(), 1);
    EXPECT_EQ(bar->rewindIcon(), "replay");
}

// An engine nobody gave settings still offers AppSettings, without sections:
// the screens show their defaults and QML reports nothing.
TEST(ScreenSettings, AnEngineWithoutSettingsGivesTheDefaults)
{
    test::QmlScreen screen;
    ControlBarModel* bar = loadBar(screen);
    ASSERT_NE(bar, nullptr) << screen.errors().toStdString();
    EXPECT_TRUE(screen.errors().isEmpty()) << screen.errors().toStdString();
    ASSERT_NE(bar->settings(), nullptr);
    EXPECT_EQ(bar->settings()->sections(), nullptr);
    EXPECT_EQ(bar->rewindIcon(), "replay");
    EXPECT_FALSE(bar->longAudio());
}

// The shell's holders start from the sections they are given, and only from those.
TEST(ScreenSettings, TheShellStartsFromTheSectionsItIsGiven)
{
    AppEventBus routeBus;
    AppRouter router{routeBus};
    PageShell shell(router);
    EXPECT_TRUE(shell.library()->noLibrary());
    EXPECT_FALSE(shell.sleepTimer()->stopWhenSongFinished());
    EXPECT_EQ(shell.updateInfo()->customContent(), nullptr);

    SettingsSections settings;
    ServerSettingsSections serverSettings;
    const struct {
        const char* name;
        ClientDevicePtr device;
        bool noLibrary;
    } cases[] = {
        {"no device section", nullptr, true},
        {"a device without servers", newClientDevice(test::testDeviceIdentity(), {}), true},
        {"a device with a server",
         test::makeTestServer(MusicServerType::navidrome, QUrl(QStringLiteral("http://127.0.0.1:9")),
                              test::aliceCredentials())
             .device,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.device)
            serverSettings.clientDevice.set(c.device);
        shell.attachSettings(settings, serverSettings);
        EXPECT_EQ(shell.library()->noLibrary(), c.noLibrary);
    }

    EXPECT_FALSE(shell.sleepTimer()->stopWhenSongFinished()) << "the player section is not loaded";
    PlayerSettings player;
    player.stopWhenSongFinished = true;
    settings.player.set(player);
    EXPECT_TRUE(shell.sleepTimer()->stopWhenSongFinished());
    EXPECT_EQ(shell.updateInfo()->customContent(), &settings.customContent);
}

// The ends of lists take the user's tip from the settings they were given
// and go back to the default when those go.
TEST(ScreenSettings, ListEndsReadTheGivenTip)
{
    SettingsSections sections;
    CustomContentSettings custom;
    custom.listEndingTips = QStringLiteral("That's all");
    sections.customContent.set(custom);
    ListEndState state;
    {
        ScreenSettings settings(sections);
        state.setSettings(&settings);
        EXPECT_EQ(state.endText(), "That's all");
    }
    EXPECT_NE(state.endText(), "That's all");
}
