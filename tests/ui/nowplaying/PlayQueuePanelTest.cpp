/*
 * Checks where the play queue opens and how its panel acts on a running player. The scroll rule is
 * tested as a plain function. For the panel, the fixture plays three stored songs and shows them
 * through the queue model, and the tests click rows and buttons and wait until player, model and
 * screen agree.
 */
#include "library/nowplaying/NowPlayingServices.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/PlaybackHarness.h"
#include "ui/nowplaying/PlayQueueModel.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QAbstractItemModelTester>

namespace vantelo {
namespace {

TEST(PlayQueueScrollTest, OpensAtTheCurrentSongWithinTheList)
{
    struct Case {
        const char* name;
        int count;
        int current;
        double bottomInset;
        double offset;
    };
    // Rows of 40 in a view of 400: ten rows show.
    const Case cases[] = {
        {"short queue stays at the top", 3, 2, 0, 0},
        {"first song", 100, 0, 0, 0},
        {"middle song at the top", 100, 50, 0, 2000},
        {"near the end: the list ends at the bottom", 100, 95, 0, 3440},
        {"last song", 100, 99, 0, 3600},
        {"last song over the inset", 100, 99, 20, 3620},
        {"no current song", 100, -1, 0, 0},
        {"empty", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 50 goes to the top: 50 * 40 = 2000. Row 95 would need 3800, past the furthest offset
        // of 100 * 40 - 400 = 3600, so it is expected at the bottom edge instead: 96 * 40 - 400 =
        // 3440. For the last row the inset is added, 3600 + 20. A short or empty queue and a
        // current index of -1 give 0.
        EXPECT_DOUBLE_EQ(queueScrollOffset(c.count, c.current, 40, 400, c.bottomInset), c.offset);
    }
}

// The panel over the real engine (timed null output).
class PlayQueuePanelTest : public test::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        start({{"ao", "null"}});
        const QList<QueueSong> songs =
            storeSongs({{QStringLiteral("a"), 60}, {QStringLiteral("b"), 60}, {QStringLiteral("c"), 60}});
        // Starts at index 0 with PlayMode::all, the mode the panel labels "Sequential Play".
        test::awaitTask(controller->playQueue(PlayQueue(songs, 0, {}, "q", PlayMode::all)));
        // The first tap in a test is meant to pause, so playback must be running before the panel
        // is shown.
        ASSERT_TRUE(test::waitUntil([&] { return local->isPlaying(); }));
        services = std::make_unique<NowPlayingServices>(*controller, playerEvents, *sleepTimer, servers, database);
        queue.setServices(services.get());
        screen = std::make_unique<test::QmlScreen>(appBus, QSize(900, 600));
        ASSERT_TRUE(screen->loadData("import Vantelo\nPlayQueuePanel {}", {{"queue", QVariant::fromValue(&queue)}}))
            << screen->errors().toStdString();
    }
    void TearDown() override
    {
        screen.reset();
        // The model is a member and outlives the services, so it has to let go of them before they
        // are destroyed.
        queue.setServices(nullptr);
        services.reset();
        PlaybackFixture::TearDown();
    }
    // Finds a row by its song title, so the lookup still works after rows have moved or gone.
    QQuickItem* row(const QString& title) const { return screen->item(QStringLiteral("playQueueRow"), title); }

    ServerRegistry servers;
    std::unique_ptr<NowPlayingServices> services;
    PlayQueueModel queue;
    // Takes the model's address and so stays declared below it.
    QAbstractItemModelTester tester{&queue, QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::unique_ptr<test::QmlScreen> screen;
};

TEST_F(PlayQueuePanelTest, TappingTheCurrentRowPausesAndResumesAnotherRowPlaysThere)
{
    EXPECT_EQ(screen->texts(QStringLiteral("playQueueCount")), QStringList{QStringLiteral("(3)")});
    EXPECT_EQ(screen->texts(QStringLiteral("playQueueRowText")),
              (QStringList{QStringLiteral("a - Artist"), QStringLiteral("b - Artist"), QStringLiteral("c - Artist")}));

    ASSERT_TRUE(screen->click(row(QStringLiteral("a"))));
    // Both sides are waited for: the engine has stopped, and the model has heard of it.
    ASSERT_TRUE(test::waitUntil([&] { return !local->isPlaying() && !queue.playing(); }));
    EXPECT_EQ(controller->queue()->currentIndex(), 0);
    ASSERT_TRUE(screen->click(row(QStringLiteral("a"))));
    ASSERT_TRUE(test::waitUntil([&] { return local->isPlaying() && queue.playing(); }));
    // Resuming keeps the index at 0. A tap on the current row does not move within the queue.
    EXPECT_EQ(controller->queue()->currentIndex(), 0);

    ASSERT_TRUE(screen->click(row(QStringLiteral("c"))));
    ASSERT_TRUE(test::waitUntil([&] { return queue.currentIndex() == 2 && controller->currentSong()->title == QStringLiteral("c"); }))
        << queue.currentIndex() << controller->currentSong()->title.toStdString();
    EXPECT_TRUE(row(QStringLiteral("c"))->property("current").toBool());
    EXPECT_FALSE(row(QStringLiteral("a"))->property("current").toBool());
}

TEST_F(PlayQueuePanelTest, ModeButtonCyclesThroughTheThreeModes)
{
    // Gives an empty string while there is no label, so polling it cannot run out of range.
    const auto label = [&] { return screen->texts(QStringLiteral("playQueueModeLabel")).value(0); };
    EXPECT_EQ(label(), QStringLiteral("Sequential Play"));
    // The third click has to lead back to the first label, which shows that the cycle closes.
    for (const char* next : {"Shuffle Play", "Single Loop", "Sequential Play"}) {
        ASSERT_TRUE(screen->click(screen->item(QStringLiteral("playQueueMode"))));
        ASSERT_TRUE(test::waitUntil([&] { return label() == QString::fromLatin1(next); })) << next;
    }
}

TEST_F(PlayQueuePanelTest, RemovingARowTakesTheSongOutOfTheQueue)
{
    QQuickItem* remove = nullptr;
    for (QQuickItem* button : screen->items(QStringLiteral("playQueueRemove"))) {
        // The remove buttons share one object name, so the right one is told by its row, two
        // parents up. Another level of nesting in the QML would break this match.
        if (button->parentItem()->parentItem() == row(QStringLiteral("b")))
            remove = button;
    }
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(screen->click(remove));
    ASSERT_TRUE(test::waitUntil([&] { return queue.count() == 2; }));
    // The other two songs keep their order, and the count in the header follows.
    EXPECT_EQ(screen->texts(QStringLiteral("playQueueRowText")), (QStringList{QStringLiteral("a - Artist"), QStringLiteral("c - Artist")}));
    EXPECT_EQ(screen->texts(QStringLiteral("playQueueCount")), QStringList{QStringLiteral("(2)")});
}

} // namespace
} // namespace vantelo
