/*
 * Opens the settings root page at /settings on the shared fixture and drives it as a user would,
 * by pressing rows and clicking dialog buttons. Tests then compare what the page shows with the
 * stored settings section, the sleep timer, the toast list or the router's location. Time comes
 * from the test clock, so timer tests move it by hand and drain the event queue where a change
 * arrives by event. Other tests change a setting, the language or the television mode from outside
 * and expect the open page to follow.
 */
#include "SettingsPagesFixture.h"

#include "tests/server/core/LoggedLines.h"
#include "model/events/AppEvents.h"
#include "playback/sleep/SleepTimerStatusText.h"
#include "ui/settings/SettingsRootModel.h"
#include "ui/widgets/panel/PanelController.h"

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

class SettingsRootPageTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        loadPages();
        open("/settings", "settingsRootPage");
    }
    SettingsRootModel* model() const
    {
        // The model is looked up as a child object of the page item, so the page has to be open;
        // SetUp() sees to that.
        return screen.item(QStringLiteral("settingsRootPage"))->findChild<SettingsRootModel*>();
    }
    // Presses the sleep-timer row and waits for what it opens.
    void pressSleepTimer(const char* expected)
    {
        // The ASSERT macros need a function returning void, and a failure here leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(pressRow("sleepTimerRow"));
        // Real time is not enough here: the panel's hide time passes only when the test clock is
        // moved over it.
        clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
        ASSERT_TRUE(waitUntil([&] { return screen.item(QString::fromLatin1(expected)) != nullptr; })) << expected;
    }
    QString timerText() const { return screen.item(QStringLiteral("sleepTimerValue"))->property("text").toString(); }
};

TEST_F(SettingsRootPageTest, CacheLimitRowFollowsTheSwitchAndAPickIsWrittenAndLogged)
{
    EXPECT_TRUE(rowShown("maxCacheSizeRow"));
    EXPECT_EQ(shownValue("maxCacheSizeRow"), "2 GB");

    ASSERT_TRUE(pressRow("cacheWhenPlayingRow"));
    EXPECT_FALSE(rowShown("maxCacheSizeRow"));
    EXPECT_FALSE(stored<TransformSettings>().saveWhenStreaming);

    ASSERT_TRUE(pressRow("cacheWhenPlayingRow"));
    ASSERT_TRUE(rowShown("maxCacheSizeRow"));
    LoggedLines log;
    // The argument is the limit itself, not a position in the offered list: 8 is stored as 8 and
    // logged as 8 GB.
    model()->chooseCacheLimit(8);
    EXPECT_EQ(stored<TransformSettings>().downloadLimit, 8);
    EXPECT_TRUE(log.text().contains(QStringLiteral("修改缓存限额为：8 GB"))) << log.text().toStdString();
    // A value outside the offered ones changes nothing.
    model()->chooseCacheLimit(3);
    EXPECT_EQ(stored<TransformSettings>().downloadLimit, 8);
}

TEST_F(SettingsRootPageTest, SwitchesWriteTheirSections)
{
    int loopSeen = 0;
    settings.playMode.get().loopMode.listen([&](const bool&) { ++loopSeen; });
    ASSERT_TRUE(pressRow("loopPlaybackRow"));
    EXPECT_TRUE(stored<PlayModeSettings>().loopMode.value());
    // Exactly one call: registering the listener does not call it, and one press notifies it once.
    EXPECT_EQ(loopSeen, 1);
    ASSERT_TRUE(pressRow("playWhenLaunchedRow"));
    EXPECT_TRUE(stored<PlayerSettings>().autoPlayOnStart);
    // A change made elsewhere (the control bar) shows on the kept-alive page.
    settings.playMode.get().loopMode.set(false);
    EXPECT_FALSE(screen.item(QStringLiteral("loopPlaybackRow"))->property("checked").toBool());
}

TEST_F(SettingsRootPageTest, SleepTimerWithoutTimerOpensTheDurationDialog)
{
    EXPECT_EQ(timerText(), "");
    pressSleepTimer("sleepTimerChoice");
    EXPECT_EQ(screen.item(QStringLiteral("settingsTimerQuestion")), nullptr);
}

TEST_F(SettingsRootPageTest, RunningTimerAsksAndNoKeepsItYesCancelsIt)
{
    timer.startSleepTimer(30min);
    drainEvents();
    EXPECT_EQ(timerText(), "Remaining 30 minutes");
    clock->advance(5min);
    // The event makes the page work out the remaining time again: 30 minutes less the 5 just
    // passed gives 25.
    appBus.publishEvent(SleepTimerChangedEvent{});
    drainEvents();
    EXPECT_EQ(timerText(), "Remaining 25 minutes");

    pressSleepTimer("settingsTimerQuestion");
    EXPECT_EQ(screen.texts(QStringLiteral("confirmMessage")),
              QStringList{"The timer is currently running, do you want to cancel it?"});
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("cancelButton"), QStringLiteral("No"))));
    clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
    EXPECT_TRUE(timer.stopAt().has_value());
    // Keeping the timer is silent; only the cancel further down adds a toast.
    EXPECT_EQ(ToastCenter::instance().count(), 0);

    pressSleepTimer("settingsTimerQuestion");
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("confirmButton"), QStringLiteral("Yes"))));
    EXPECT_FALSE(timer.stopAt().has_value());
    EXPECT_EQ(timerText(), "");
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), "Timer canceled");
}

TEST_F(SettingsRootPageTest, RowsOpenTheirPagesAndTheLibraryRowNamesTheLibraryInUse)
{
    struct Row {
        const char* row;
        const char* location;
    };
    for (const Row& c : {Row{"onlineQualityRow", "/settings/audio_quality"}, Row{"volumeRow", "/settings/volume"},
                         Row{"personalizationRow", "/settings/personalization"}, Row{"helpRow", "/settings/helps"},
                         Row{"networkRow", "/settings/network"}}) {
        ASSERT_TRUE(pressRow(c.row)) << c.row;
        EXPECT_EQ(currentLocation(), QString::fromLatin1(c.location)) << c.row;
        // The rows live on the root page, so each round has to return there before the next row
        // can be pressed.
        screen.router().go(QStringLiteral("/settings"));
        drainEvents();
    }
    useServer(MusicServerType::navidrome, false);
    // Read after useServer(), since the expected location ends in the id of the server now in use.
    const QString id = currentServerRecord(registry)->id();
    ASSERT_TRUE(pressRow("libraryRow"));
    EXPECT_EQ(currentLocation(), QStringLiteral("/settings/libraries/") + id);
}

TEST_F(SettingsRootPageTest, TelevisionLeavesOutTheLibrarySectionAndShowsTheDecoration)
{
    EXPECT_TRUE(rowShown("musicLibrarySection"));
    EXPECT_FALSE(rowShown("settingsDecorationColumn"));
    screen.tvMode().setActive(true);
    drainEvents();
    EXPECT_FALSE(rowShown("musicLibrarySection"));
    EXPECT_TRUE(rowShown("settingsDecorationColumn"));
}

TEST_F(SettingsRootPageTest, LeadingIconsFollowTheIconSetting)
{
    const auto shownIcons = [&] {
        int shown = 0;
        // Icons can exist without being shown, so visible ones are counted rather than found ones.
        for (QQuickItem* icon : screen.items(QStringLiteral("settingsTileIcon")))
            shown += icon->isVisible() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownIcons(), 0);
    settings.theme.get().showSettingIcon.set(true);
    drainEvents();
    // A lower bound, so adding or removing a row or two need not break the test.
    EXPECT_GT(shownIcons(), 10);
}

TEST_F(SettingsRootPageTest, TextsFollowALanguageChangeWhileShown)
{
    timer.startSleepTimer(30min);
    useLanguage(AppLanguage::zhCn);
    drainEvents();
    EXPECT_EQ(screen.item(QStringLiteral("sleepTimerRow"))->property("title").toString(), "定时停止播放");
    EXPECT_EQ(timerText(), sleepTimerStatusText(timer.stopAt(), Clock::instance().now()));
    // The comparison above would also hold if both sides had stayed English, so this line proves
    // that the text really changed.
    EXPECT_NE(timerText(), "Remaining 30 minutes");
}

} // namespace
} // namespace vantelo::test
