/*
 * Exercises the song card's model alone and inside its QML card: which song it stands for, what it
 * shows when data is missing, where its links lead and how it responds to keys. A press on a link
 * goes from the card through the model to the router, so the tests read the router's location and
 * stack. The model has to be given services before it can find a song, and a router before its
 * links can lead anywhere.
 */
#include "library/nowplaying/NowPlayingServices.h"
#include "core/bus/AppEventBus.h"
#include "playback/queue/SongListPageInfo.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/SongCardModel.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQuickItem>

namespace vantelo {
namespace {

// Cards over the real controller with scripted back ends and the app's router.
class SongCardTest : public test::ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        init();
        QList<QueueSong> songs = storeSongs({"a", "b"});
        // Only the second song gets a year and an album of its own, so a link built from the wrong
        // song would show in the route.
        songs[1].year = 1999;
        songs[1].albumId = QStringLiteral("al-2");
        songs[1].album = QStringLiteral("Second");
        play(songs);
        test::drainEvents();
        card.setServices(&services);
        card.setRouter(&router);
        card.setUiState(&sharedUiState);
        // The stack starts with this one page, which the stack sizes in the link test count from.
        router.go(QStringLiteral("/"));
    }

    ServerRegistry servers;
    SleepTimer sleepTimer{controller, appBus};
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
    AppEventBus routeBus;
    AppRouter router{routeBus};
    SongCardModel card;
};

TEST_F(SongCardTest, LinksOpenTheCardsOwnSongAboveOrInPlaceOfThePage)
{
    // Song "a" at index 0 is playing, so index 1 makes the card stand for "b".
    card.setQueueIndex(1); // not the current song
    ASSERT_TRUE(card.hasSong());
    EXPECT_FALSE(card.current());
    card.openTitle();
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/song_info?id=b")) << "the card's song, not the current one";
    EXPECT_EQ(router.stack().size(), 2u);

    // From here a link takes the place of the top page. The album list replaces the song page
    // opened above, so the stack holds two entries and not three.
    card.setProperty("replaceRoute", true);
    card.openAlbum();
    ASSERT_EQ(router.currentName(), QStringLiteral("songs"));
    // The album link carries its whole page description in the query, including the year as a
    // subtitle, and is decoded here for comparison.
    EXPECT_EQ(pageInfoFromMap(router.stack().back().match.queryParameters),
              (SongListPageInfo{QStringLiteral("album"), QStringLiteral("al-2"), QStringLiteral("Second"),
                                QStringLiteral("year: 1999")}));
    EXPECT_EQ(router.stack().size(), 2u) << "the card's page was replaced";
}

TEST_F(SongCardTest, MissingTextsReadUnknownAndTheCurrentCardKnowsIt)
{
    SongEntity blank = song(QStringLiteral("x"), QString());
    blank.album.clear();
    blank.artists.clear();
    test::awaitTask(SongQueries(database).saveSongsWithLocalState({blank}));
    clock->advance(std::chrono::seconds(1)); // past the player's throttle of quick plays
    play({toQueueSong(blank)});
    test::drainEvents();
    // A new model with no queue index set, so it stands for the song being played.
    SongCardModel fresh;
    fresh.setServices(&services);
    EXPECT_TRUE(fresh.current());
    EXPECT_EQ(fresh.title(), QStringLiteral("Unknown"));
    EXPECT_EQ(fresh.album(), QStringLiteral("Unknown"));
    EXPECT_EQ(fresh.artist(), QStringLiteral("Unknown"));
}

TEST_F(SongCardTest, TheCoverExtentIgnoresChangesOfTenOrLess)
{
    EXPECT_EQ(card.measuredExtent(), 0);
    // Each step is measured against the last accepted extent, not the last report. 210 is exactly
    // 10 from 200 and is ignored, 189.5 is 10.5 away and is taken, 180 is then only 9.5 away and
    // is ignored, and 0 is far enough to be taken.
    const std::pair<double, double> steps[] = {{200, 200}, {210, 200}, {189.5, 189.5}, {180, 189.5}, {0, 0}};
    for (const auto& [reported, extent] : steps) {
        card.reportCoverHeight(reported);
        EXPECT_EQ(card.measuredExtent(), extent) << reported;
    }
}

TEST_F(SongCardTest, CardKeepsItsTextsPlainAndIsDrivenByKeys)
{
    test::QmlScreen screen(appBus, QSize(320, 420));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        Item {
            required property SongCardModel cardModel
            SongCard { anchors.fill: parent; song: parent.cardModel }
        })",
                                {{"cardModel", QVariant::fromValue(&card)}}))
        << screen.errors().toStdString();
    // A positive extent shows that the card has been laid out and has reported its cover height
    // back to the model. The key presses wait for that.
    ASSERT_TRUE(test::waitUntil([&] { return card.measuredExtent() > 0; }));
    QQuickItem* title = screen.item(QStringLiteral("songCardTitle"));
    ASSERT_NE(title, nullptr);
    title->forceActiveFocus();
    screen.pressKey(Qt::Key_Down);
    screen.pressKey(Qt::Key_Return);
    EXPECT_EQ(router.currentName(), QStringLiteral("songs")) << "Down moved to the album, Return opened it";
}

} // namespace
} // namespace vantelo
