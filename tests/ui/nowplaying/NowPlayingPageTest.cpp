/*
 * Loads the now playing page into an offscreen window and checks what it does against the player,
 * the settings and the shared UI state. The fixture stores and plays two songs, then a test loads
 * the page alone or under the panel layer, slides it in and presses its buttons. Player changes
 * reach the page as published events, and sliding in or out goes through the shared UI state. Two
 * kinds of time are at work: panel and timer delays follow the fake clock, while slides and the
 * disc follow the window's frames and have to be polled for.
 */
#include "core/settings/OtherSettings.h"
#include "core/settings/ThemeSettings.h"
#include "core/text/ToastCenter.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/NowPlayingController.h"
#include "ui/widgets/panel/PanelController.h"
#include "ui/shell/sleep/SleepTimerDialogModel.h"
#include "ui/widgets/dialogs/QmlSongListDialogs.h"
#include "ui/songs/SongActionSheetOpener.h"

#include "tests/ui/support/TestSettings.h"
#include "ui/root/QmlTypes.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <tuple>

namespace vantelo {
namespace {

using namespace std::chrono_literals;

// The page as the shell shows it, over the real player controller with
// scripted back ends, on the fake clock.
class NowPlayingPageFixture : public test::WithTestSettings, public test::ScriptedPlaybackFixture {
protected:
    // Bases are built in the order they are listed, so WithTestSettings has made the settings by
    // the time the playback fixture takes their sections.
    NowPlayingPageFixture() : ScriptedPlaybackFixture(settings.sections) {}

    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        settings.sections.theme.set(ThemeSettings{});
        // Circle style without power save is the one pairing in which the disc can turn, so tests
        // that set neither start from there.
        settings.sections.theme.get().albumCoverStyle = AlbumCoverStyle::circle;
        settings.sections.theme.get().powerSaveMode = false;
        init();
        // Song "a" becomes the current one with "b" after it. The tests count on that order, and
        // on the header showing "a" under the title "A".
        play(storeSongs({"a", "b"}));
    }
    void TearDown() override
    {
        // The page holds pointers to the services, which refer to the controller, so the window
        // has to go before the base takes the playback side down.
        screen.reset();
        ScriptedPlaybackFixture::TearDown();
    }
    // Loads the page by itself and fills in the page pointer. The ASSERT macros leave the function
    // with a plain return, which is why this helper and others using them return void.
    void showPage(QSize size = QSize(1000, 600))
    {
        screen = std::make_unique<test::QmlScreen>(appBus, size);
        setQmlSettings(screen->engine(), settings.screen);
        // The layout learns the window size before the QML is loaded, so the page already has its
        // wide or narrow form when it is created.
        screen->pageShell().layout()->updateLayout(size.width(), size.height());
        ASSERT_TRUE(screen->load(QStringLiteral("ui/nowplaying/NowPlayingPage.qml"),
                                 {{"services", QVariant::fromValue(&services)},
                                  {"wakeLock", QVariant::fromValue(&lock)}}))
            << screen->errors().toStdString();
        // The controller is created inside the QML, so it is looked up in the object tree. The
        // window owns it, and the pointer is good until screen is reset.
        page = screen->root()->findChild<NowPlayingController*>();
        ASSERT_NE(page, nullptr);
        test::drainEvents();
    }
    // The page with the shell's panel layer over it, where its sheets and dialogs open.
    void showPageWithPanels()
    {
        // Leaves the page pointer null, since the page sits inside a frame here. Tests that use
        // this helper reach their models through screen instead.
        screen = std::make_unique<test::QmlScreen>(appBus, QSize(1000, 600));
        setQmlSettings(screen->engine(), settings.screen);
        screen->pageShell().layout()->updateLayout(1000, 600);
        ASSERT_TRUE(screen->loadData(R"(
            import QtQuick
            import Vantelo
            Item {
                id: frame
                property var services
                property var appRouter
                NowPlayingPage { anchors.fill: parent; services: frame.services; appRouter: frame.appRouter }
                PanelLayer { controller: AppServices.pageShell.panels; anchors.fill: parent }
            })",
                                     {{"services", QVariant::fromValue(&services)},
                                      {"appRouter", QVariant::fromValue(&screen->router())}}))
            << screen->errors().toStdString();
        test::drainEvents();
    }
    // Waits until the panel layer has finished sliding in or out.
    bool panelSettled(bool shown)
    {
        // The property has to reach exactly 1 or 0, so a panel still on its way does not count,
        // nor does a missing layer. Clicks made after this land on items at rest.
        return test::waitUntil([&] {
            QQuickItem* layer = screen->item(QStringLiteral("panelLayer"));
            return layer && layer->property("shown").toDouble() == (shown ? 1.0 : 0.0);
        });
    }
    void setPlaying(bool playing)
    {
        // The back end's flag changes before the event goes out, so a listener that asks the back
        // end on hearing the event finds the same state.
        local.playing = playing;
        playerEvents.publish(PlayerEvent::ofPlaying(playing));
        test::drainEvents();
    }
    // The slide runs on the window's frames.
    void setShown(bool shown)
    {
        // Flips the shared flag and waits for the slide to reach its end: 1 is fully in, 0 fully
        // out. With the page already there the wait ends at once.
        screen->sharedUiState().setNowPlayingPanelShown(shown);
        QQuickItem* pageItem = screen->item(QStringLiteral("nowPlayingPage"));
        ASSERT_TRUE(test::waitUntil([&] { return pageItem->property("slide").toDouble() == (shown ? 1.0 : 0.0); }));
    }
    bool turning() const { return screen->item(QStringLiteral("rotatingDiscCover"))->property("turning").toBool(); }

    ServerRegistry servers;
    SleepTimer sleepTimer{controller, appBus};
    // Takes references to the members above it, so it must stay below them. The window is declared
    // further down and is therefore destroyed first.
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
    ScreenWakeLock lock{QDBusConnection(QString())};
    std::unique_ptr<test::QmlScreen> screen;
    // Borrowed from the window's object tree and set by showPage alone.
    NowPlayingController* page = nullptr;
};

// circle style, power save, playing, lyrics tab, page shown, "autoKeepScreenOn"
using PageState = std::tuple<bool, bool, bool, bool, bool, bool>;

class NowPlayingPageStateTest : public NowPlayingPageFixture, public ::testing::WithParamInterface<PageState> {};

TEST_P(NowPlayingPageStateTest, DiscTurnsAndTheDisplayStaysAwakeOnlyWhenEverythingAgrees)
{
    // The names are bound by position and must keep the order of PageState, since six bools would
    // swap without a compile error.
    const auto [circle, powerSave, playing, lyricsTab, shown, keepAwake] = GetParam();
    // Written before the page is loaded, so it starts with these values and no ThemeChangedEvent
    // is needed.
    settings.sections.theme.get().albumCoverStyle = circle ? AlbumCoverStyle::circle : AlbumCoverStyle::square;
    settings.sections.theme.get().powerSaveMode = powerSave;
    settings.sections.other.get().autoKeepScreenOn = keepAwake;
    // With the setting off the lock is left as it was.
    lock.setEnabled(true);
    showPage();
    setPlaying(playing);
    page->setTabIndex(lyricsTab ? 1 : 0); // wide: suggestions, lyrics
    setShown(shown);

    // The tab and the wake lock setting have no part in this: circle, no power save, playing and
    // shown turn the disc on either tab.
    EXPECT_EQ(turning(), circle && !powerSave && playing && shown);
    EXPECT_EQ(page->circleCovers(), circle);
    // An item inside a hidden page reports itself as not visible, so the disc's own visibility can
    // be told only while the page is shown.
    if (shown)
        EXPECT_EQ(screen->item(QStringLiteral("discPiece"))->isVisible(), circle);
    // Being paused or hidden is no reason for a reset. A paused disc in circle style holds its
    // angle instead.
    EXPECT_EQ(page->discMotion() == DiscMotion::reset, !circle || powerSave);
    // The lock starts enabled, so with the setting on, a paused player must make the page release
    // it. With the setting off the expected value is the one set at the start.
    EXPECT_EQ(lock.enabled(), keepAwake ? shown && lyricsTab && playing : true);
    EXPECT_EQ(screen->item(QStringLiteral("nowPlayingPage"))->isVisible(), shown);
}

// Six independent switches give 2 to the power of 6, that is 64 runs.
INSTANTIATE_TEST_SUITE_P(EveryState, NowPlayingPageStateTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool(), ::testing::Bool(),
                                            ::testing::Bool(), ::testing::Bool()));

using NowPlayingPageTest = NowPlayingPageFixture;

TEST_F(NowPlayingPageTest, OpensOnTheLyricsTabWhenWideAndOnTheCoverWhenNarrow)
{
    showPage();
    EXPECT_EQ(page->tabIndex(), 1);
    // The index stays at 1 but stands for another tab: when wide it is the last of two, the
    // lyrics, and when narrow the middle one of three.
    page->setWide(false);
    EXPECT_EQ(page->tabIndex(), 1);
    EXPECT_EQ(page->tabCount(), 3);
}

TEST_F(NowPlayingPageTest, PausingHoldsTheDiscAtItsAngleAndPowerSaveResetsIt)
{
    showPage();
    setShown(true);
    setPlaying(true);
    QQuickItem* disc = screen->item(QStringLiteral("discPiece"));
    // Animations run on the window's frames, not on the fake clock.
    ASSERT_TRUE(test::waitUntil([&] { return disc->rotation() > 0.5; }));
    setPlaying(false);
    // Read after setPlaying has drained the events, so the pause has already reached the disc.
    const double held = disc->rotation();
    EXPECT_FALSE(turning());
    // Two more rendered frames give an animation that is still running the chance to move the
    // disc, which the exact comparison would catch.
    screen->grab();
    screen->grab();
    EXPECT_DOUBLE_EQ(disc->rotation(), held);

    // Changing the setting in place tells nobody. The event published next makes the page read it
    // again.
    settings.sections.theme.get().powerSaveMode = true;
    appBus.publishEvent(ThemeChangedEvent{});
    test::drainEvents();
    EXPECT_DOUBLE_EQ(disc->rotation(), 0);
}

TEST_F(NowPlayingPageTest, HeaderAndControlRowFollowTheSongAndTheWidth)
{
    showPage();
    setShown(true);
    EXPECT_EQ(screen->texts(QStringLiteral("songHeaderTitle")).value(0), "A");
    QQuickItem* row = screen->item(QStringLiteral("nowPlayingControlRow"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(screen->item(QStringLiteral("pageQueueButton"))->isVisible());
    // One pixel decides whether the play mode button fits: it is hidden at 284 in total and shown
    // at 285.
    row->setWidth(252 + 32);
    EXPECT_FALSE(screen->item(QStringLiteral("pagePlayModeButton"))->isVisible());
    row->setWidth(253 + 32);
    EXPECT_TRUE(screen->item(QStringLiteral("pagePlayModeButton"))->isVisible());

    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("pageNextButton"))));
    // The change of song arrives later than the click, and there may be no current song in
    // between, hence the null check.
    ASSERT_TRUE(test::waitUntil([&] { return controller.currentSong() && controller.currentSong()->itemId.text() == "b"; }));
}

TEST_F(NowPlayingPageTest, TheMoreButtonOpensTheCurrentSongsActionSheetAndItsCellsAct)
{
    showPageWithPanels();
    setShown(true);
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("headerMoreButton"))));
    ASSERT_TRUE(test::waitUntil([&] { return screen->item(QStringLiteral("songActionSheet")) != nullptr; }));
    // The sheet's items exist before it has finished sliding in, so the test waits for it to rest
    // before pressing its cells.
    ASSERT_TRUE(panelSettled(true));
    EXPECT_EQ(screen->texts(QStringLiteral("songSheetTitle")), QStringList{"A"});
    // The sheet's song plays now: it cannot be queued next.
    QQuickItem* playNext = screen->item(QStringLiteral("songSheetCell"), QStringLiteral("Play Next"));
    ASSERT_NE(playNext, nullptr);
    EXPECT_FALSE(playNext->isEnabled());

    // "Add" asks the window's playlist dialog for this song.
    QmlSongListDialogs& dialogs = *screen->pageShell().songListDialogs();
    // No playlist model is needed: the test looks at the request and its song ids, so the factory
    // hands back null.
    dialogs.setAdditionFactory([](QStringList, QObject*) -> AddToPlaylistModel* { return nullptr; });
    // The spy has to be connected before the click, or the signal would be missed.
    QSignalSpy add(&dialogs, &QmlSongListDialogs::addToPlaylistWanted);
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songSheetCell"), QStringLiteral("Add"))));
    ASSERT_TRUE(test::waitUntil([&] { return add.count() == 1; }));
    EXPECT_EQ(dialogs.songIds(), QStringList{"a"});
    dialogs.dismiss();

    // "Info" opens the song's page; "Artist" closes the sheet first.
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songSheetCell"), QStringLiteral("Info"))));
    // The sheet is still open after "Add" and "Info": the next cell is pressed without opening it
    // again.
    ASSERT_TRUE(test::waitUntil([&] { return screen->router().currentLocation() == "/song_info?id=a"; }));
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songSheetCell"), QStringLiteral("Artist"))));
    EXPECT_FALSE(screen->pageShell().panels()->visible());
}

TEST_F(NowPlayingPageTest, TheSheetsTimerCellAsksBeforeCancellingARunningTimer)
{
    // The toast center is shared by the whole process, so it is emptied here and again at the end
    // to keep messages from crossing between tests.
    ToastCenter::instance().clear();
    showPageWithPanels();
    // The dialogs work on the fixture's own timer, so the test can read the outcome from stopAt.
    screen->pageShell().sleepTimer()->setSleepTimer(&sleepTimer);
    setShown(true);
    // The timer cell may lie below the sheet's fold: it is pressed through the sheet.
    const auto openTimerCell = [&](const QRegularExpression& label) {
        ASSERT_TRUE(screen->click(screen->item(QStringLiteral("headerMoreButton"))));
        ASSERT_TRUE(test::waitUntil([&] { return screen->item(QStringLiteral("songActionSheet")) != nullptr; }));
        ASSERT_TRUE(panelSettled(true));
        SongActionSheetModel* sheet = screen->root()->findChild<SongActionSheetOpener*>()->sheet();
        ASSERT_NE(sheet, nullptr);
        const QVariantList cells = sheet->actionCells();
        QStringList labels;
        for (const QVariant& cell : cells)
            labels << cell.toMap().value(QStringLiteral("label")).toString();
        // The label changes with the timer, so it is matched by pattern, while the cell is
        // activated by its fixed key. A mismatch prints the labels found.
        ASSERT_TRUE(labels.indexOf(label) >= 0) << labels.join(QLatin1Char(',')).toStdString();
        sheet->activate(QStringLiteral("timer"));
    };
    // The sheet goes first; the next dialog comes after the panel's hide time.
    const auto dialogShown = [&](const QString& objectName) {
        return test::waitUntil([&] {
            // The clock moves on with every poll, because the delay before the next dialog runs on
            // fake time. Some of a running timer's time passes here too.
            clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
            return screen->item(objectName) != nullptr;
        });
    };
    // No timer: the duration dialog at once.
    openTimerCell(QRegularExpression(QStringLiteral("^Timer$")));
    ASSERT_TRUE(dialogShown(QStringLiteral("sleepTimerChoice")));
    ASSERT_TRUE(screen->click(screen->items(QStringLiteral("sleepTimerChoice")).at(1)));
    ASSERT_TRUE(sleepTimer.stopAt());
    // The dialog must be fully gone before the sheet is opened a second time, so the hide time
    // passes and the slide is waited out.
    clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
    ASSERT_TRUE(panelSettled(false));

    // Running: the cell shows the time left (under 30 minutes by now) and asks first; "Yes" cancels.
    openTimerCell(QRegularExpression(QStringLiteral("^00:2[0-9]$")));
    ASSERT_TRUE(dialogShown(QStringLiteral("cancelSleepTimerDialog")));
    // The question has to come alone: no duration choices while a timer is running.
    EXPECT_TRUE(screen->items(QStringLiteral("sleepTimerChoice")).isEmpty());
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("confirmButton"))));
    EXPECT_FALSE(sleepTimer.stopAt());
    ASSERT_GE(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(ToastCenter::instance().count() - 1), "Cancel Timer");
    ToastCenter::instance().clear();
}

TEST_F(NowPlayingPageTest, TheMoreButtonOpensNothingForASongThatIsNotStored)
{
    ASSERT_NE(controller.currentSong(), nullptr);
    // The row is deleted while the song stays in the player's queue, so the header can still name
    // it but a lookup in the database finds nothing.
    test::awaitTask(SongQueries(database).deleteSongRowsByKeys({controller.currentSong()->rowId.text()}));
    showPageWithPanels();
    setShown(true);
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("headerMoreButton"))));
    // Lets the lookup started by the click finish. Without this the checks below could pass merely
    // because the sheet had not opened yet.
    settleDatabase();
    test::drainEvents();
    EXPECT_FALSE(screen->pageShell().panels()->present());
    EXPECT_EQ(screen->item(QStringLiteral("songActionSheet")), nullptr);
    EXPECT_EQ(screen->texts(QStringLiteral("songHeaderTitle")).value(0), "A");
}

TEST_F(NowPlayingPageTest, CloseButtonSlidesThePageAway)
{
    showPage();
    setShown(true);
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("nowPlayingCloseButton"))));
    EXPECT_FALSE(screen->sharedUiState().nowPlayingPanelShown());
    // The shared flag falls with the click, but the page stays visible until it has slid out.
    ASSERT_TRUE(test::waitUntil([&] { return !screen->item(QStringLiteral("nowPlayingPage"))->isVisible(); }));
}

} // namespace
} // namespace vantelo
