/*
 * Tests what the home page shows for given data and settings, and what pressing its buttons and
 * cards does. Data goes in as UpdateHomeDataEvents through feed, which drains the event loop so
 * that a check made afterwards sees the result. The holder, the settings and the clock belong to
 * the fixture while the screens belong to the tests, so data can be fed before or after a page is
 * shown. One test loads only the loading banner, and the last one walks the accessible tree
 * instead of the visual one.
 */
#include "core/bus/AppEventBus.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "library/home/HomeDataBloc.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "ui/router/RouteArguments.h"
#include "tests/ui/support/TestSettings.h"
#include "ui/root/QmlTypes.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QAccessible>
#include <QQmlProperty>
#include <functional>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The home page over a home data holder without a server, its sections fed
// as the loaders would feed them.
class HomePageTest : public ::testing::Test {
protected:
    HomePageTest()
    {
        settings.sections.other.set(OtherSettings{});
        DataFetchSettings fetch;
        // The id begins with the day the fake clock is set to. After a refresh the date part is
        // therefore the same, and only the part after the space shows that a new list was drawn.
        fetch.suggestionListId = QStringLiteral("2026-12-13 abcdefghi");
        settings.sections.dataFetch.set(fetch);
        clock->setNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    }

    // Returns the result of the load instead of asserting, so that the calling test can stop
    // itself and print the screen's errors. The settings are handed to the engine before the load,
    // because the page's bindings are first evaluated while it is being created.
    bool show(test::QmlScreen& screen)
    {
        setQmlSettings(screen.engine(), settings.screen);
        const bool loaded = screen.load(QStringLiteral("ui/home/HomePage.qml"),
                                        {{QStringLiteral("homeData"), QVariant::fromValue<QObject*>(&home)}});
        test::drainEvents();
        return loaded;
    }
    // The number sets both id and title, so song(1) is s1 with the title "Song 1" and a test can
    // tell from a drawn title which entry it came from.
    static SongEntity song(int n)
    {
        Song song;
        song.serverType = QStringLiteral("navidrome");
        song.serverId = QStringLiteral("S1");
        song.id = QStringLiteral("s%1").arg(n);
        song.title = QStringLiteral("Song %1").arg(n);
        song.album = QStringLiteral("Album");
        song.artists = {QStringLiteral("A"), QStringLiteral("B")};
        return buildSongModel(song);
    }
    // The year is optional because a missing one is a case of its own: std::nullopt stands for an
    // album whose year is not known.
    static AlbumEntity album(int n, std::optional<qint64> year)
    {
        Album album;
        album.serverType = QStringLiteral("navidrome");
        album.serverId = QStringLiteral("S1");
        album.id = QStringLiteral("al%1").arg(n);
        album.title = QStringLiteral("Album %1").arg(n);
        album.artists = {QStringLiteral("Artist")};
        album.year = year;
        album.songCount = 2;
        return buildAlbumEntity(album);
    }
    // Draining the loop after the event lets queued work and the bindings that depend on it
    // finish, so callers can check the page on the next line.
    void feed(UpdateHomeDataEvent update)
    {
        home.add(std::move(update));
        test::drainEvents();
    }
    void feedRecommendation(int count)
    {
        UpdateHomeDataEvent update;
        // The field needs a value before append can be called through the arrow, so an empty list
        // is put in first.
        update.recommendSongs = QList<SongEntity>{};
        for (int n = 1; n <= count; ++n)
            update.recommendSongs->append(song(n));
        feed(update);
    }

    test::TestSettings settings;
    test::ScopedFakeClock clock;
    ServerRegistry servers;
    LibraryDatabase database;
    AppEventBus bus;
    HomeDataBloc home{servers, database, settings.sections, bus};
};

TEST_F(HomePageTest, TheRecommendationGridHasAColumnPer300OfWidthAndThreeRows)
{
    // Worked widths: 899 less 32 is 867, which holds two whole columns of 300, where rounding to
    // the nearest would give three. 200 less 32 is 168, less than one column, and the count is
    // held at one. 1200 less 32 is 1168 and gives three columns, while the full 1200 would give
    // four. Three rows then make 6, 3 and 9 tiles.
    struct Case {
        int sectionWidth;
        int columns;
        int tiles;
    };
    // The grid is the section less its padding of 16 on each side.
    const Case cases[] = {{899, 2, 6}, {200, 1, 3}, {1200, 3, 9}};
    // Twenty songs are more than the largest grid here can hold, so the number of tiles is set by
    // the grid and not by the list.
    feedRecommendation(20);
    for (const Case& c : cases) {
        // Each width gets a new screen over the same holder, so the list fed once above is shown
        // by all of them.
        test::QmlScreen screen(QSize(c.sectionWidth, 900));
        ASSERT_TRUE(show(screen)) << screen.errors().toStdString();
        QObject* model = screen.root()->property("viewModel").value<QObject*>();
        EXPECT_EQ(model->property("recommendColumns").toInt(), c.columns) << c.sectionWidth;
        EXPECT_EQ(screen.items(QStringLiteral("recommendTile")).size(), c.tiles) << c.sectionWidth;
        EXPECT_EQ(screen.texts(QStringLiteral("recommendTitle")).first(), QStringLiteral("Song 1"));
    }
    // A shorter list shows what it has.
    feedRecommendation(4);
    // This width has room for nine tiles, so a count of four comes from the list.
    test::QmlScreen screen(QSize(1200, 900));
    ASSERT_TRUE(show(screen));
    EXPECT_EQ(screen.items(QStringLiteral("recommendTile")).size(), 4);
}

// A refresh that brings other songs changes the shown tiles in place (no
// tile built again on the UI thread); a shorter or longer list drops or adds
// only the difference.
TEST_F(HomePageTest, ARefreshChangesTheShownTilesInPlace)
{
    // Like feedRecommendation but with a chosen first number, so that two lists in a row have no
    // song in common.
    const auto feedSongs = [&](int first, int count) {
        UpdateHomeDataEvent update;
        update.recommendSongs = QList<SongEntity>{};
        for (int n = first; n < first + count; ++n)
            update.recommendSongs->append(song(n));
        feed(update);
    };
    feedSongs(1, 20);
    test::QmlScreen screen(QSize(1200, 900));
    ASSERT_TRUE(show(screen)) << screen.errors().toStdString();
    // The item pointers are kept so that later checks can compare identity: equal pointers mean
    // the same tiles were used again, not just tiles that look alike.
    const QList<QQuickItem*> tiles = screen.items(QStringLiteral("recommendTile"));
    ASSERT_EQ(tiles.size(), 9);

    // Songs 101 to 120 take the place of 1 to 20. The nine pointers must be the same ones in the
    // same order while the titles change.
    feedSongs(101, 20);
    EXPECT_EQ(screen.items(QStringLiteral("recommendTile")), tiles);
    EXPECT_EQ(screen.texts(QStringLiteral("recommendTitle")).first(), QStringLiteral("Song 101"));
    EXPECT_FALSE(screen.texts(QStringLiteral("recommendTitle")).contains(QStringLiteral("Song 1")));

    feedSongs(201, 4);
    // Five of the nine tiles are gone now and their pointers may dangle, so from here on only the
    // first four of the old list are used.
    EXPECT_EQ(screen.items(QStringLiteral("recommendTile")), tiles.mid(0, 4));
    EXPECT_EQ(screen.texts(QStringLiteral("recommendTitle")),
              (QStringList{QStringLiteral("Song 201"), QStringLiteral("Song 202"), QStringLiteral("Song 203"),
                           QStringLiteral("Song 204")}));
    // Twelve songs fill the nine places again: four kept tiles and five new ones. The last one
    // shown is 301 + 8, which is 309.
    feedSongs(301, 12);
    const QList<QQuickItem*> grown = screen.items(QStringLiteral("recommendTile"));
    ASSERT_EQ(grown.size(), 9);
    EXPECT_EQ(grown.mid(0, 4), tiles.mid(0, 4));
    EXPECT_EQ(screen.texts(QStringLiteral("recommendTitle")).last(), QStringLiteral("Song 309"));
}

TEST_F(HomePageTest, EmptySectionsShowNoDataOnlyForTheNewestAlbums)
{
    test::QmlScreen screen;
    ASSERT_TRUE(show(screen)) << screen.errors().toStdString();
    // The item is kept in a variable because the same notice is checked again after the data has
    // arrived.
    QQuickItem* noData = screen.item(QStringLiteral("homeNoData"));
    ASSERT_NE(noData, nullptr);
    EXPECT_TRUE(noData->isVisible());
    // A section without data is hidden but still in the item tree, so it can be found and asked
    // whether it is visible.
    EXPECT_FALSE(screen.item(QStringLiteral("recommendSection"))->isVisible());
    EXPECT_FALSE(screen.item(QStringLiteral("randomAlbumsRow"))->isVisible());
    EXPECT_FALSE(screen.item(QStringLiteral("recentPlayedRow"))->isVisible());

    UpdateHomeDataEvent update;
    update.recentAddedAlbums = QList<AlbumEntity>{album(1, 2001)};
    update.randomAlbums = QList<AlbumEntity>{album(2, std::nullopt)};
    update.recentPlayedSongs = QList<SongEntity>{song(1)};
    feed(update);
    EXPECT_FALSE(noData->isVisible());
    EXPECT_TRUE(screen.item(QStringLiteral("randomAlbumsRow"))->isVisible());
    EXPECT_TRUE(screen.item(QStringLiteral("recentPlayedRow"))->isVisible());
    EXPECT_TRUE(screen.texts(QStringLiteral("tileTitle")).contains(QStringLiteral("Song 1")));
}

TEST_F(HomePageTest, AlbumModeShowsThePlayedAlbums)
{
    // get() returns a reference, so this changes the stored settings in place. It is done before
    // the page is created, which then starts in album mode.
    settings.sections.other.get().homeSuggestionType = HomeSuggestionType::album;
    UpdateHomeDataEvent update;
    // Songs and albums are both fed, so the titles on the page show which of the two lists the
    // setting picked.
    update.recentPlayedSongs = QList<SongEntity>{song(1)};
    update.recentPlayedAlbums = QList<AlbumEntity>{album(7, 2007)};
    feed(update);
    test::QmlScreen screen;
    ASSERT_TRUE(show(screen));
    const QStringList titles = screen.texts(QStringLiteral("tileTitle"));
    EXPECT_TRUE(titles.contains(QStringLiteral("Album 7")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Song 1")));
}

TEST_F(HomePageTest, RefreshIsDisabledWhileASectionLoads)
{
    test::QmlScreen screen;
    ASSERT_TRUE(show(screen));
    QQuickItem* refresh = screen.item(QStringLiteral("homeRefreshButton"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->isEnabled());
    UpdateHomeDataEvent loading;
    loading.loadingRandomAlbums = true;
    feed(loading);
    EXPECT_FALSE(refresh->isEnabled());
    // The load is ended by a second event that sets the flag to false. An event that left the flag
    // unset would not say that the load is over.
    UpdateHomeDataEvent done;
    done.loadingRandomAlbums = false;
    feed(done);
    // An assertion and not an expectation, because a click on a disabled button would do nothing
    // and the checks below would then fail for the wrong reason.
    ASSERT_TRUE(refresh->isEnabled());

    // Pressing it draws a new list of the day.
    screen.click(refresh);
    test::drainEvents();
    EXPECT_TRUE(settings.sections.dataFetch.get().suggestionListId.startsWith(QStringLiteral("2026-12-13 ")));
    EXPECT_NE(settings.sections.dataFetch.get().suggestionListId, QStringLiteral("2026-12-13 abcdefghi"));
}

TEST_F(HomePageTest, OpeningAnAlbumWithoutAYearSaysUnknown)
{
    UpdateHomeDataEvent update;
    update.recentAddedAlbums = QList<AlbumEntity>{album(1, std::nullopt)};
    feed(update);
    test::QmlScreen screen;
    ASSERT_TRUE(show(screen));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("homeCard"))));
    test::drainEvents();
    // The last entry of the stack is the page opened by the click. The reference is good only as
    // long as the stack does not change.
    const RouteEntry& top = screen.router().stack().back();
    EXPECT_EQ(top.match.matchedPath, QStringLiteral("/songs"));
    // The page's details travel as query parameters, so they are turned back into a
    // SongListPageInfo. The comparison thus covers the whole way: kind, id, title and the subtitle
    // in which the missing year became "Unknown".
    const SongListPageInfo info = pageInfoFromMap(top.match.queryParameters);
    EXPECT_EQ(info, (SongListPageInfo{QStringLiteral("album"), QStringLiteral("al1"), QStringLiteral("Album 1"),
                                      QStringLiteral("year: Unknown")}));
}

TEST_F(HomePageTest, TheBannerCountsTheRunningLoads)
{
    test::QmlScreen screen;
    ASSERT_TRUE(screen.loadData("import QtQuick\nimport Vantelo\nItem { RecommendLoadingBanner {} }"))
        << screen.errors().toStdString();
    QQuickItem* banner = screen.item(QStringLiteral("recommendLoadingBanner"));
    ASSERT_NE(banner, nullptr);
    // The banner sits inside a root item, so the holder is written to the banner itself after the
    // load and not passed as an initial property of the root.
    QQmlProperty::write(banner, QStringLiteral("homeData"), QVariant::fromValue<QObject*>(&home));
    test::drainEvents();
    EXPECT_FALSE(banner->isVisible());
    UpdateHomeDataEvent loading;
    // Two flags in one event count as two running loads, hence the 2 in the text.
    loading.loadingRecommend = true;
    loading.loadingRecentAdded = true;
    feed(loading);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(screen.texts(QStringLiteral("recommendLoadingText")),
              QStringList{QStringLiteral("Loading recommended data (2)")});
}

} // namespace

// A recommended song's menu button is a named, pressable button of its tile
// to a screen reader (a drawn icon is left out of the tree).
TEST_F(HomePageTest, EachRecommendedSongsMenuButtonIsInTheAccessibleTree)
{
    feedRecommendation(2);
    test::QmlScreen screen(QSize(1000, 900));
    ASSERT_TRUE(show(screen)) << screen.errors().toStdString();
    const QList<QQuickItem*> buttons = screen.items(QStringLiteral("recommendMenuIcon"));
    ASSERT_EQ(buttons.size(), 2);
    QStringList names;
    for (QQuickItem* button : buttons) {
        // QAccessible keeps ownership of the interface it returns, so nothing is deleted here.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        ASSERT_NE(iface->actionInterface(), nullptr);
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        names << iface->text(QAccessible::Name);
        // Reached from its tile, as a screen reader walks the tree.
        QAccessibleInterface* tile = iface->parent();
        // Climbs from the icon to the nearest ancestor that is a button, which is the tile. Other
        // items in between are passed over, and without such an ancestor the loop ends at null and
        // the assertion below reports it.
        while (tile && tile->role() != QAccessible::Button)
            tile = tile->parent();
        ASSERT_NE(tile, nullptr);
        bool reached = false;
        // The parent link alone does not prove that the tree can be walked downwards, since
        // parents and children are reported by separate calls. The lambda calls itself by name,
        // which is why it is held in a std::function.
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            // The test for null stands in the loop condition, so a child that has no interface
            // ends its branch instead of being dereferenced.
            for (int i = 0; node && i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                reached = reached || child == iface;
                walk(child);
            }
        };
        walk(tile);
        EXPECT_TRUE(reached);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("More, Song 1"), QStringLiteral("More, Song 2")}));
}
