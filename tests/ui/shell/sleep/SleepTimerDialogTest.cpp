/*
 * Runs the sleep timer dialog as a QML scene on a fake clock, with a real SleepTimer, player
 * controller and settings store behind it. Tests open it either directly or through the song
 * screens' request, click a choice, and then look at the timer's stop time, the toasts, the saved
 * settings and the panel. The announce flag decides between the two forms of the dialog: with it
 * the choice is confirmed by a toast, without it the option to stop when the song ends may be
 * offered. Language and toasts live in singletons, so they are set and put back around the tests.
 */
#include "ui/shell/sleep/SleepTimerDialogModel.h"
#include "core/settings/SettingsSections.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/SharedUiState.h"
#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlayerController.h"
#include "playback/sleep/SleepTimer.h"

#include "FakeClock.h"
#include "QmlScreen.h"
#include "tests/store/support/LibraryFixture.h"

#include <QQmlComponent>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

TEST(SleepTimerChoices, LabelsAndColumns)
{
    struct Label {
        int minutes;
        const char* en;
        const char* zhHans;
    };
    // Below an hour the label counts minutes, from there on hours: 480 minutes are 480 / 60 = 8,
    // so "8 hr".
    for (const Label& c : {Label{15, "15 min", "15 分钟"}, Label{30, "30 min", "30 分钟"}, Label{60, "1 hr", "1 小时"},
                           Label{120, "2 hr", "2 小时"}, Label{480, "8 hr", "8 小时"}}) {
        // Both languages are tried for the same duration, so a label kept from the first call
        // would fail the second check.
        Localization::instance().setLanguageSource([] { return AppLanguage::en; });
        Localization::instance().refresh();
        EXPECT_EQ(SleepTimerDialogModel::label(c.minutes), QString::fromUtf8(c.en));
        Localization::instance().setLanguageSource([] { return AppLanguage::zhCn; });
        Localization::instance().refresh();
        EXPECT_EQ(SleepTimerDialogModel::label(c.minutes), QString::fromUtf8(c.zhHans));
    }
    // This test has no fixture to put the process-wide language back.
    Localization::instance().setLanguageSource([] { return AppLanguage::system; });
    Localization::instance().refresh();
    struct Width {
        double width;
        int columns;
    };
    // One column is the least: 129 and even 0 give 1, so the grid is not left with zero columns.
    for (const Width& c : {Width{400, 3}, Width{260, 2}, Width{129, 1}, Width{0, 1}})
        EXPECT_EQ(SleepTimerDialogModel::columns(c.width), c.columns) << c.width;
}

// The dialog in the shell's panel layer over a real sleep timer and the
// settings store.
class SleepTimerDialogTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // The store gets a file under the fixture's own directory, so the user's settings are not
        // touched.
        settingsStore.openAt(QDir(dirs.root()).filePath(QStringLiteral("settings.json")));
        // Back to the defaults, since the toggle test counts on the option being off at first.
        player.set(PlayerSettings{});
        model().setPlayerSettings(&player);
        // Toasts left by an earlier test would spoil the exact counts below.
        ToastCenter::instance().clear();
        Localization::instance().setLanguageSource([] { return AppLanguage::en; });
        Localization::instance().refresh();
        model().setSleepTimer(&timer);
        // Loaded last, when the model already has its settings and timer. The functions open and
        // ask in the root item are what the helpers below call by name.
        ASSERT_TRUE(screen.loadData(R"(
            import QtQuick
            import Vantelo
            Item {
                PanelLayer { controller: AppServices.pageShell.panels; anchors.fill: parent }
                ToastLayer {}
                Component { id: dialog; SleepTimerDialog {} }
                SleepTimerRequest { id: request }
                function open(announce) { AppServices.pageShell.sleepTimer.showSleepTimerDialog(dialog, announce) }
                function ask() { request.open() }
            })")) << screen.errors().toStdString();
    }
    void TearDown() override
    {
        ToastCenter::instance().clear();
        Localization::instance().setLanguageSource([] { return AppLanguage::system; });
        Localization::instance().refresh();
        settingsStore.close();
    }

    SleepTimerDialogModel& model() { return *screen.pageShell().sleepTimer(); }
    void playing(std::optional<QueueSong> song)
    {
        // Kept in a member first, so the pointer passed to attach() stays valid after this call.
        current = std::move(song);
        screen.pageShell().nowPlaying()->attach(events, current ? &*current : nullptr, appBus);
    }
    void open(bool announce)
    {
        QMetaObject::invokeMethod(screen.root(), "open", Q_ARG(QVariant, announce));
        // Time stands still on the fake clock, so the panel's hide time has to be passed by hand
        // before the wait.
        clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
        // An ASSERT returns from the function it stands in, which is why these helpers return
        // void. Nine is the full set of durations.
        ASSERT_TRUE(waitUntil([&] { return screen.items(QStringLiteral("sleepTimerChoice")).size() == 9; }));
    }
    // The song screens' sleep-timer action; waits until its dialog is in the panel.
    void ask(const QString& expected)
    {
        QMetaObject::invokeMethod(screen.root(), "ask");
        clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
        ASSERT_TRUE(waitUntil([&] { return screen.item(expected) != nullptr; })) << expected.toStdString();
    }
    // With a stream URL the song stands for a radio station.
    QueueSong song(std::optional<QString> streamUrl = std::nullopt)
    {
        // Named in full, because this method hides the one of the base class.
        QueueSong s = toQueueSong(LibraryFixture::song(QStringLiteral("s1"), QStringLiteral("Tone")));
        s.streamUrl = std::move(streamUrl);
        return s;
    }
    bool optionShown() const
    {
        // The option may be missing from the scene or be there but hidden; both count as not
        // shown.
        QQuickItem* option = screen.item(QStringLiteral("stopWhenSongEndsOption"));
        return option && option->isVisible();
    }

    // First of the members, so the fake clock is in place before the screen, controller and timer
    // are built, and outlives them.
    ScopedFakeClock clock;
    SettingsStore settingsStore;
    SettingsSections settings{settingsStore};
    // A reference into settings, so it must be declared after it. The dialog model and the player
    // controller thus work on the same player settings.
    SectionHolder<PlayerSettings>& player = settings.player;
    QmlScreen screen{appBus, QSize(1000, 640)};
    PlayerEventStream events;
    SharedUiState sharedUiState;
    PlayerController controller{events, database, appBus, connectivity, sharedUiState, settings};
    // Stops playback through the controller, so it is declared after it and destroyed before it.
    SleepTimer timer{controller, appBus};
    std::optional<QueueSong> current;
};

TEST_F(SleepTimerDialogTest, FromTheSettingsPageTheHourHasFocusAndTheOptionTogglesAndSavesEachTime)
{
    playing(song());
    open(false);
    // The choices start 15 min, 30 min, 1 hr, 2 hr, so index 2 is the hour.
    QQuickItem* hour = screen.items(QStringLiteral("sleepTimerChoice")).at(2);
    EXPECT_EQ(hour->property("text").toString(), "1 hr");
    EXPECT_TRUE(hour->hasActiveFocus());
    ASSERT_TRUE(optionShown());
    // The dialog takes 400 of the 1000 wide window: three columns.
    EXPECT_EQ(screen.item(QStringLiteral("sleepTimerGrid"))->property("columns").toInt(), 3);
    // The store is read after each click while the dialog is still open, so saving on close would
    // not be enough. Two clicks take the option from off to on and back.
    for (const bool expected : {true, false}) {
        ASSERT_TRUE(screen.click(screen.item(QStringLiteral("stopWhenSongEndsOption"))));
        EXPECT_EQ(model().stopWhenSongFinished(), expected);
        const std::optional<Json> saved = settingsStore.readJson(QStringLiteral("player_settings"));
        ASSERT_TRUE(saved);
        EXPECT_EQ((*saved)["stopWhenSongFinished"], expected);
        EXPECT_TRUE(screen.pageShell().panels()->visible()) << "the dialog stays open";
    }
    // Enter on the focused hour starts the timer and closes the dialog, without a toast.
    screen.pressKey(Qt::Key_Return);
    ASSERT_TRUE(timer.stopAt());
    // An exact match is possible because the fake clock does not move between the key press and
    // this check: 1 hr is 3600 s, or 3,600,000 ms.
    EXPECT_EQ(Clock::instance().now().msecsTo(*timer.stopAt()), 3600 * 1000);
    EXPECT_FALSE(screen.pageShell().panels()->visible());
    EXPECT_EQ(ToastCenter::instance().count(), 0);
}

TEST_F(SleepTimerDialogTest, NoOptionWithNothingPlayingOrForARadioStation)
{
    // No song has been attached yet at this point.
    open(false);
    EXPECT_FALSE(optionShown()) << "nothing playing";
    // The dialog is still open while the station starts, so this also covers a change of song
    // under an open dialog.
    playing(song(QStringLiteral("http://radio.example/stream")));
    drainEvents();
    EXPECT_FALSE(optionShown()) << "a radio station";
    EXPECT_FALSE(model().showsStopOption());
}

TEST_F(SleepTimerDialogTest, FromASongTheChoiceIsAnnouncedWithoutTheOption)
{
    playing(song());
    // The same song as in the settings page test, where the option is shown; here the announcement
    // alone takes it away.
    open(true);
    EXPECT_FALSE(optionShown());
    // Index 3 is 2 hr, which gives 120 * 60 * 1000 = 7,200,000 ms.
    ASSERT_TRUE(screen.click(screen.items(QStringLiteral("sleepTimerChoice")).at(3)));
    ASSERT_TRUE(timer.stopAt());
    EXPECT_EQ(Clock::instance().now().msecsTo(*timer.stopAt()), 120 * 60 * 1000);
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), "Will stop playing after 2 hr");
    EXPECT_FALSE(screen.pageShell().panels()->visible());
}

TEST_F(SleepTimerDialogTest, AskingWithoutATimerOpensTheAnnouncedDurationDialogAtOnce)
{
    playing(song());
    ask(QStringLiteral("sleepTimerChoice"));
    EXPECT_EQ(screen.item(QStringLiteral("cancelSleepTimerDialog")), nullptr);
    // The request sets the flag itself, which is why the choice below ends in a toast.
    EXPECT_TRUE(model().announceChoice());
    EXPECT_FALSE(optionShown());
    ASSERT_TRUE(screen.click(screen.items(QStringLiteral("sleepTimerChoice")).at(0)));
    ASSERT_TRUE(timer.stopAt());
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), "Will stop playing after 15 min");
}

TEST_F(SleepTimerDialogTest, AskingWhileATimerRunsOffersToCancelItAndOpensNoDurationDialog)
{
    struct Case {
        const char* button;
        bool cancels;
    };
    // Both answers run on the same screen, so toasts are cleared at the start of a round and the
    // timer is cancelled at its end.
    for (const Case& c : {Case{"confirmButton", true}, Case{"cancelButton", false}}) {
        SCOPED_TRACE(c.button);
        ToastCenter::instance().clear();
        timer.startSleepTimer(30min);
        // Copied for the "No" case: the clock moves on during the dialog, yet the moment of
        // stopping must stay the same.
        const QDateTime stopAt = *timer.stopAt();
        ask(QStringLiteral("cancelSleepTimerDialog"));
        EXPECT_EQ(screen.texts(QStringLiteral("confirmTitle")), QStringList{"Warning"});
        EXPECT_EQ(screen.texts(QStringLiteral("confirmMessage")), QStringList{"Is counting, do you want to cancel?"});
        EXPECT_EQ(screen.texts(QStringLiteral("confirmButton")), QStringList{"Yes"});
        EXPECT_EQ(screen.texts(QStringLiteral("cancelButton")), QStringList{"No"});
        ASSERT_TRUE(screen.click(screen.item(QString::fromLatin1(c.button))));
        EXPECT_FALSE(screen.pageShell().panels()->visible());
        // Gives a duration dialog the time it would need to appear, so that its absence means
        // something.
        clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
        drainEvents();
        EXPECT_TRUE(screen.items(QStringLiteral("sleepTimerChoice")).isEmpty()) << "no duration dialog follows";
        if (c.cancels) {
            EXPECT_FALSE(timer.stopAt());
            ASSERT_EQ(ToastCenter::instance().count(), 1);
            EXPECT_EQ(ToastCenter::instance().kindAt(0), ToastKind::success);
            EXPECT_EQ(ToastCenter::instance().messageAt(0), "Cancel Timer");
        } else {
            EXPECT_EQ(timer.stopAt(), stopAt);
            EXPECT_EQ(ToastCenter::instance().count(), 0);
        }
        // After "No" the timer is still running and would otherwise reach into the next round.
        timer.cancelSleepTimer();
    }
}

TEST_F(SleepTimerDialogTest, TheCancelQuestionSpeaksTheInterfaceLanguage)
{
    // Switched after the scene was loaded but before the question is asked; TearDown() puts the
    // language back.
    Localization::instance().setLanguageSource([] { return AppLanguage::zhCn; });
    Localization::instance().refresh();
    timer.startSleepTimer(15min);
    ask(QStringLiteral("cancelSleepTimerDialog"));
    EXPECT_EQ(screen.texts(QStringLiteral("confirmTitle")), QStringList{"警告"});
    EXPECT_EQ(screen.texts(QStringLiteral("confirmMessage")), QStringList{"当前正在计时，是否要取消？"});
    EXPECT_EQ(screen.texts(QStringLiteral("confirmButton")), QStringList{"是"});
    EXPECT_EQ(screen.texts(QStringLiteral("cancelButton")), QStringList{"否"});
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("confirmButton"))));
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), "已取消计时");
}

} // namespace
} // namespace vantelo::test
