/*
 * Tests the player's bottom bar, first through its three models and then as QML items on a test
 * screen. Song texts and times are driven by events published on the player stream, without
 * anything playing; tests that need a queue call init() and play() and then read the scripted
 * local player's recorded calls. Timed steps use a fake clock, so an advance is followed by
 * draining the events. Tests that look at items call showBar() first, which builds a screen around
 * the fixture's models.
 */
#include "core/settings/OtherSettings.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/PlayerSettings.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/ControlBarModel.h"
#include "ui/nowplaying/NowPlayingInfoModel.h"
#include "ui/nowplaying/VolumeTimeModel.h"
#include "playback/queue/SongListPageInfo.h"

#include "tests/ui/support/TestSettings.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QTest>

namespace vantelo {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The three models are required properties, so they must be supplied as the source is loaded; main
// may be left out and then means the main window.
const QByteArray kBar = R"(
    import QtQuick
    import Vantelo
    Item {
        required property ControlBarModel barModel
        required property VolumeTimeModel timeModel
        required property NowPlayingInfoModel infoModel
        property bool main: true
        ControlBar {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: implicitHeight
            mainWindow: parent.main
            bar: parent.barModel
            volumeTime: parent.timeModel
            info: parent.infoModel
        }
    })";

// Both ids are the title in lower case, so "Song" gets the id "song" that appears in the song
// page's address. An empty title gives empty ids.
QueueSong songOf(const QString& title, const QString& artist, const QString& album, seconds length = 200s)
{
    QueueSong song;
    song.rowId = RowKey(title.toLower());
    song.itemId = ItemId(title.toLower());
    song.title = title;
    song.artist = artist;
    song.album = album;
    song.duration = length;
    return song;
}

// The bar's models over the real controller with scripted back ends, on the fake clock.
class ControlBarTest : public test::WithTestSettings, public test::ScriptedPlaybackFixture {
protected:
    // WithTestSettings is the first base, so the settings exist by the time the playback fixture
    // takes them here.
    ControlBarTest() : ScriptedPlaybackFixture(settings.sections) {}

    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        bar.setServices(&services);
        bar.setUiState(&sharedUiState);
        bar.setRouter(&router);
        bar.setSettings(&settings.screen);
        time.setServices(&services);
        info.setServices(&services);
        info.setSettings(&settings.screen);
    }
    void TearDown() override
    {
        // The screen's items hold the models, and these work with the controller, so the screen
        // goes before the playback fixture is taken down.
        screen.reset();
        ScriptedPlaybackFixture::TearDown();
    }

    // The song the player announces, as the process-wide stream carries it.
    void announce(std::optional<QueueSong> song)
    {
        // Goes straight to the stream and past the controller, so the models show a song that is
        // not in any queue.
        playerEvents.publish(PlayerEvent::ofAudioInfo(std::move(song)));
        test::drainEvents();
    }
    void showBar(bool mainWindow = true)
    {
        screen = std::make_unique<test::QmlScreen>(appBus, QSize(900, 120));
        ASSERT_TRUE(screen->loadData(kBar, {{"barModel", QVariant::fromValue(&bar)},
                                            {"timeModel", QVariant::fromValue(&time)},
                                            {"infoModel", QVariant::fromValue(&info)},
                                            {"main", mainWindow}}))
            << screen->errors().toStdString();
    }
    // False for an item that does not exist as well as for a hidden one. isVisible() also covers
    // hidden parents.
    bool shown(const char* name) const
    {
        QQuickItem* found = screen->item(QString::fromLatin1(name));
        return found && found->isVisible();
    }

    ServerRegistry servers;
    SleepTimer sleepTimer{controller, appBus};
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
    // The router has a bus apart from appBus, which the screen and the sleep timer use.
    AppEventBus routeBus;
    AppRouter router{routeBus};
    ControlBarModel bar;
    VolumeTimeModel time;
    NowPlayingInfoModel info;
    // Watches the info model in every test of this fixture and aborts the run as soon as the model
    // breaks the item model rules.
    QAbstractItemModelTester infoTester{&info, QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::unique_ptr<test::QmlScreen> screen;
};

TEST_F(ControlBarTest, SongLinesAndTheIdleTexts)
{
    struct Case {
        const char* name;
        std::optional<QueueSong> song;
        QString title;
        QString subtitle;
    };
    QueueSong radio = songOf(QStringLiteral("FM 1"), {}, {});
    radio.streamUrl = QStringLiteral("http://radio.example/stream");
    // The dash appears only when artist and album are both non-blank; otherwise the two are simply
    // joined, so "Artist" with the album " " reads "Artist ", and with an empty album "Artist".
    // The stream address makes a song a radio, which has a text of its own. A missing title falls
    // back by itself and leaves the artist in place.
    const Case cases[] = {
        {"no song", std::nullopt, QStringLiteral("Vantelo"), QStringLiteral("Connect your music")},
        {"both", songOf("Song", "Artist", "Album"), QStringLiteral("Song"), QStringLiteral("Artist - Album")},
        {"artist only", songOf("Song", "Artist", " "), QStringLiteral("Song"), QStringLiteral("Artist ")},
        {"album only", songOf("Song", "", "Album"), QStringLiteral("Song"), QStringLiteral("Album")},
        {"blank", songOf("Song", "", ""), QStringLiteral("Song"), QStringLiteral("Connect your music")},
        {"radio", radio, QStringLiteral("FM 1"), QStringLiteral("Please enjoy the radio program")},
        {"no title", songOf("", "Artist", ""), QStringLiteral("Vantelo"), QStringLiteral("Artist")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        announce(c.song);
        EXPECT_EQ(bar.title(), c.title);
        EXPECT_EQ(bar.subtitle(), c.subtitle);
    }
}

TEST_F(ControlBarTest, LongAudioFromTheThresholdMinuteOn)
{
    // In minutes: 7 make 420 s, and that length already counts as long while 419 s does not.
    settings.sections.player.get().longAudioMinDuration = 7;
    const std::pair<seconds, bool> cases[] = {{420s, true}, {419s, false}, {2h, true}, {0s, false}};
    for (const auto& [length, longAudio] : cases) {
        SCOPED_TRACE(length.count());
        announce(songOf("Talk", "A", "B", length));
        EXPECT_EQ(bar.longAudio(), longAudio);
    }
    announce(std::nullopt);
    EXPECT_FALSE(bar.longAudio());
}

TEST_F(ControlBarTest, SideButtonsSeekInsideTheSongWithinItsBounds)
{
    init();
    play(storeSongs({"a", "b"}));
    // The scripted player reports whatever at and length hold, and writes each command it gets
    // into calls.
    local.length = 180s;
    struct Case {
        seconds at;
        int rewind;
        bool forward;
        const char* seekTo;
    };
    // Rewinding uses the setting: 60 s less 15 is 45, less 10 is 50, and 5 less 15 stops at 0.
    // Forward goes 30 s although the setting says 15: 100 becomes 130, which is 2:10, and 160
    // would become 190 but stops at the length of 180.
    const Case cases[] = {
        {5s, 15, false, "seek 0:00:00.000000"},  {60s, 15, false, "seek 0:00:45.000000"},
        {60s, 10, false, "seek 0:00:50.000000"}, {100s, 15, true, "seek 0:02:10.000000"},
        {160s, 15, true, "seek 0:03:00.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seekTo);
        settings.sections.other.get().rewindSeconds = c.rewind;
        local.at = c.at;
        // Emptied for each case, so the list must hold exactly one seek.
        local.calls.clear();
        bar.skipOrSeek(c.forward, true);
        test::drainEvents();
        EXPECT_EQ(local.calls, QStringList{QString::fromLatin1(c.seekTo)});
    }
    local.calls.clear();
    // seekTo takes milliseconds and keeps to the same bounds: -1000 ends at 0, and 500 s ends at
    // 180 s.
    bar.seekTo(-1000);
    bar.seekTo(500'000);
    test::drainEvents();
    EXPECT_EQ(local.calls, (QStringList{"seek 0:00:00.000000", "seek 0:03:00.000000"}));
}

TEST_F(ControlBarTest, TimeLineShowsPositionLengthAndTheSleepTimer)
{
    // The space at the end is there even without a sleep timer, whose text follows it.
    EXPECT_EQ(time.timeText(), QStringLiteral("00:00 / 00:00 "));
    playerEvents.publish(PlayerEvent::ofPosition({65s, 0s, 225s}));
    ASSERT_TRUE(test::waitUntil([&] { return time.timeText() == QStringLiteral("01:05 / 03:45 "); }));

    // Only whole minutes are shown, so 12.5 minutes left read as 12.
    sleepTimer.startSleepTimer(12min + 30s);
    ASSERT_TRUE(test::waitUntil([&] { return time.timeText() == QStringLiteral("01:05 / 03:45 (Remaining 12 minutes)"); }));
    // Minutes run on past the hour: 3725 s is 62:05 and 7200 s is 120:00. Only the start is
    // compared, so the remaining time may change.
    playerEvents.publish(PlayerEvent::ofPosition({3725s, 0s, 7200s}));
    ASSERT_TRUE(test::waitUntil([&] { return time.timeText().startsWith(QStringLiteral("62:05 / 120:00 (")); }));
    sleepTimer.cancelSleepTimer();
    ASSERT_TRUE(test::waitUntil([&] { return time.timeText() == QStringLiteral("62:05 / 120:00 "); }));
}

TEST_F(ControlBarTest, TitlePressShowsThePageOrClosesItAndOpensTheSongLater)
{
    struct Case {
        const char* name;
        bool pageShown;
        bool radio;
        bool shownAfter;
        QString location;
    };
    // A press on a hidden page just shows it. With the page open, the press closes it and the
    // song's own page follows 200 ms later, except for a radio, where the location stays as it is.
    const Case cases[] = {
        {"page hidden", false, false, true, QStringLiteral("/")},
        {"page shown", true, false, false, QStringLiteral("/song_info?id=song")},
        {"radio", true, true, false, QStringLiteral("/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have moved the router, so each one starts from the root again.
        router.go(QStringLiteral("/"));
        QueueSong song = songOf("Song", "A", "B");
        if (c.radio)
            song.streamUrl = QStringLiteral("http://radio.example/stream");
        announce(song);
        sharedUiState.setNowPlayingPanelShown(c.pageShown);
        bar.openSongInfoFromBar();
        EXPECT_EQ(sharedUiState.nowPlayingPanelShown(), c.shownAfter);
        // One millisecond short of the delay, nothing may have opened yet.
        clock->advance(199ms);
        test::drainEvents();
        EXPECT_EQ(router.currentLocation(), QStringLiteral("/"));
        clock->advance(1ms);
        test::drainEvents();
        EXPECT_EQ(router.currentLocation(), c.location);
    }
}

TEST_F(ControlBarTest, ArtistAndAlbumAreLinksOfTheirOwn)
{
    struct Case {
        const char* name;
        std::optional<QueueSong> song;
        QStringList subtitle;
        QStringList header;
    };
    const QString sep = QStringLiteral(" - ");
    // Each list is artist, separator, album. The subtitle drops the separator unless both names
    // are there, while the header keeps it and puts "Artist Name" where the artist is missing.
    // With neither name, both lists are empty.
    const Case cases[] = {
        {"both", songOf("S", "Artist", "Album"), {"Artist", sep, "Album"}, {"Artist", sep, "Album"}},
        {"artist only", songOf("S", "Artist", ""), {"Artist", "", ""}, {"Artist", sep, ""}},
        {"album only", songOf("S", "", "Album"), {"", "", "Album"}, {"Artist Name", sep, "Album"}},
        {"neither", songOf("S", " ", ""), {}, {}},
        {"no song", std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        announce(c.song);
        EXPECT_EQ(bar.subtitleLinks(), c.subtitle);
        EXPECT_EQ(bar.headerArtistLinks(), c.header);
        // Without links the line shows an idle text such as "Connect your music", which the links
        // cannot spell, so those cases are left out.
        if (!c.subtitle.isEmpty())
            EXPECT_EQ(bar.subtitleLinks().join(QString()), bar.subtitle()) << "the links read as the line";
    }
}

TEST_F(ControlBarTest, AlbumLinkClosesThePageAndOpensTheAlbumsSongs)
{
    init();
    SongEntity stored = song(QStringLiteral("blue"), QStringLiteral("Song"));
    stored.album = QStringLiteral("Blue");
    stored.albumId = QStringLiteral("al-7");
    stored.year = 2001;
    test::awaitTask(SongQueries(database).saveSongsWithLocalState({stored}));
    play({toQueueSong(stored)});
    test::drainEvents();
    showBar();
    // Shown beforehand, so finding it hidden after the click proves that the link closed it.
    sharedUiState.setNowPlayingPanelShown(true);
    router.go(QStringLiteral("/"));
    QQuickItem* area = screen->item(QStringLiteral("barInfoArea"));
    ASSERT_NE(area, nullptr);
    // The album link is visible only while the pointer is over the info area, so it has to be
    // brought up before it can be clicked.
    QTest::mouseMove(&screen->window(), area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint());
    ASSERT_TRUE(test::waitUntil([&] { return shown("barSubtitleAlbum"); }));
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("barSubtitleAlbum"))));
    EXPECT_FALSE(sharedUiState.nowPlayingPanelShown());
    ASSERT_EQ(router.currentName(), QStringLiteral("songs"));
    EXPECT_EQ(pageInfoFromMap(router.stack().back().match.queryParameters),
              (SongListPageInfo{QStringLiteral("album"), QStringLiteral("al-7"), QStringLiteral("Blue"),
                                QStringLiteral("year: 2001")}));
}

TEST_F(ControlBarTest, PointerOverTheInfoAreaSwapsInTheTitleAndThePlaybackButtons)
{
    init();
    play(storeSongs({"a"}));
    showBar();
    EXPECT_TRUE(shown("nowPlayingInfo"));
    EXPECT_FALSE(shown("barTitleRow"));

    QQuickItem* area = screen->item(QStringLiteral("barInfoArea"));
    ASSERT_NE(area, nullptr);
    QTest::mouseMove(&screen->window(), area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint());
    ASSERT_TRUE(test::waitUntil([&] { return shown("barTitleRow"); }));
    EXPECT_FALSE(shown("nowPlayingInfo"));
    EXPECT_EQ(screen->item(QStringLiteral("barPlaybackButtons"))->width(), 170);
    EXPECT_EQ(screen->texts(QStringLiteral("barTitle")), QStringList{QStringLiteral("A")});

    // A point outside the info area, near the window's corner.
    QTest::mouseMove(&screen->window(), QPoint(5, 5));
    ASSERT_TRUE(test::waitUntil([&] { return shown("nowPlayingInfo"); }));
    EXPECT_FALSE(shown("barTitleRow"));
}

// Keyboard users reach the buttons the pointer brings up: Tab stops on the
// info area, which shows them, and the next Tab lands on the first of them.
TEST_F(ControlBarTest, KeyboardFocusInTheInfoAreaShowsThePlaybackButtons)
{
    init();
    play(storeSongs({"a"}));
    showBar();
    QQuickItem* area = screen->item(QStringLiteral("barInfoArea"));
    ASSERT_NE(area, nullptr);
    // Gives the focus the reason that a real Tab press would have.
    area->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::waitUntil([&] { return shown("barTitleRow"); }));
    EXPECT_FALSE(shown("nowPlayingInfo"));

    screen->pressKey(Qt::Key_Tab);
    QQuickItem* focused = screen->window().activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("previousButton"));
    EXPECT_TRUE(shown("barTitleRow"));
    // Leaving the area by keyboard puts the song's lines back.
    for (int i = 0; i < 6 && shown("barTitleRow"); ++i)
        screen->pressKey(Qt::Key_Tab);
    EXPECT_TRUE(shown("nowPlayingInfo"));
}

TEST_F(ControlBarTest, LongAudioButtonsSeekOnPressAndSkipOnLongPress)
{
    init();
    play(storeSongs({"a", "b", "c"}));
    showBar();
    QQuickItem* buttons = screen->item(QStringLiteral("barPlaybackButtons"));
    ASSERT_NE(buttons, nullptr);
    // Set on the buttons directly, so the test does not depend on the song's length or the
    // threshold.
    buttons->setProperty("longAudio", true);
    local.at = 60s;
    local.length = 3h;
    local.calls.clear();
    // The signals are raised by name, which needs no real press or holding time. A press on the
    // previous button seeks from 60 s back to 45.
    QMetaObject::invokeMethod(screen->item(QStringLiteral("previousButton")), "clicked");
    QMetaObject::invokeMethod(screen->item(QStringLiteral("nextButton")), "pressAndHold");
    ASSERT_TRUE(test::waitUntil([&] { return controller.queue()->currentIndex() == 1; }));
    // Only the first call is compared, since the skip to the next song may add calls of its own.
    EXPECT_EQ(local.calls.first(), QStringLiteral("seek 0:00:45.000000"));

    // For ordinary songs the long press is the one that seeks: 45 s plus 30 is 1:15.
    buttons->setProperty("longAudio", false);
    local.at = 45s;
    local.calls.clear();
    QMetaObject::invokeMethod(screen->item(QStringLiteral("nextButton")), "pressAndHold");
    test::drainEvents();
    EXPECT_EQ(local.calls, QStringList{QStringLiteral("seek 0:01:15.000000")});
}

TEST_F(ControlBarTest, MultiSelectBarTakesOverTheMainBarOnly)
{
    for (bool mainWindow : {true, false}) {
        SCOPED_TRACE(mainWindow);
        showBar(mainWindow);
        // The test owns this item; the bar only takes it in as a visual child.
        auto selection = std::make_unique<QQuickItem>();
        screen->sharedUiState().setMultiSelectBar(selection.get());
        if (mainWindow) {
            ASSERT_TRUE(test::waitUntil([&] { return !shown("controlBarOwn"); }));
            EXPECT_TRUE(shown("controlBarOverride"));
            EXPECT_EQ(selection->parentItem(), screen->item(QStringLiteral("controlBarOverride")));
            EXPECT_TRUE(shown("barStaticLine"));
            EXPECT_FALSE(shown("barProgress"));
        } else {
            // Nothing should change in the other window, so there is no state to wait for; the
            // events are drained and the bar must still be its own.
            test::drainEvents();
            EXPECT_TRUE(shown("controlBarOwn"));
            EXPECT_FALSE(shown("controlBarOverride"));
            EXPECT_TRUE(shown("barProgress"));
        }
        // Taken back before the item is destroyed, so the bar does not go on holding a deleted
        // item.
        screen->sharedUiState().setMultiSelectBar(nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return shown("controlBarOwn") && !shown("controlBarOverride"); }));
        selection.reset();
        screen.reset();
    }
}

TEST_F(ControlBarTest, InfoStripRowsKeepTheCurrentLineInTheTitleStyle)
{
    struct Case {
        const char* name;
        std::optional<QString> next;
        bool showTitle;
        LyricStripRows rows;
    };
    const QString titleArtist = QStringLiteral("Song - Artist");
    // With a next line, the top row is the current line and the flag is true. At the last line the
    // rows step back by one: the previous line is on top and the flag is false. Showing the title
    // replaces the bottom row only.
    const Case cases[] = {
        {"next line", QStringLiteral("third"), false, {QStringLiteral("second"), true, QStringLiteral("third")}},
        {"next line, title", QStringLiteral("third"), true, {QStringLiteral("second"), true, titleArtist}},
        {"last line", std::nullopt, false, {QStringLiteral("first"), false, QStringLiteral("second")}},
        {"last line, title", std::nullopt, true, {QStringLiteral("first"), false, titleArtist}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LyricsLines lines;
        lines.prevLine = QStringLiteral("first");
        lines.currentLine = QStringLiteral("second");
        lines.nextLine = c.next;
        EXPECT_EQ(lyricStripRows(lines, c.showTitle, titleArtist), c.rows);
    }
}

TEST_F(ControlBarTest, InfoStripJumpsToThePlayingSongsPage)
{
    init();
    play(storeSongs({"a", "b", "c"}));
    // The strip has one row per queued song and fills after play(), so the rows are awaited before
    // they are read.
    ASSERT_TRUE(test::waitUntil([&] { return info.rowCount() == 3; }));
    EXPECT_EQ(info.currentPage(), 0);
    const auto topText = [&](int row) { return info.data(info.index(row), NowPlayingInfoModel::TopTextRole).toString(); };
    EXPECT_EQ(topText(0), QStringLiteral("A"));
    EXPECT_EQ(topText(1), QStringLiteral("B"));

    // Skips through the controller and not through the strip, so the page has to follow the queue
    // by itself.
    test::awaitTask(controller.skipToNext(true));
    ASSERT_TRUE(test::waitUntil([&] { return info.currentPage() == 1; }));
    EXPECT_EQ(info.data(info.index(1), NowPlayingInfoModel::BottomTextRole).toString(),
              QStringLiteral("Artist - Album"));
}

} // namespace
} // namespace vantelo
