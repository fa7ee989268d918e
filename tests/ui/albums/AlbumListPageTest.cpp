/*
 * Loads the album pages' QML into a test screen and works them with keys, typing, clicks and
 * accessibility actions. show() hands the page its services and route, waits for the first rows
 * and renders a frame, so a test must store its albums before it calls it. The tests then find
 * items by name and compare their properties with the grid model behind the page. Typing goes
 * through the fake clock, like the model's own pause.
 */
#include "tests/ui/albums/AlbumGridFixture.h"

#include "ui/router/AppRouteTable.h"

#include "QmlScreen.h"

#include <QQuickItem>
#include <chrono>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class AlbumListPageTest : public test::AlbumGridFixture {
protected:
    // The page works with services that live in the fixture, so the screen has to go before the
    // base class takes them down.
    void TearDown() override
    {
        screen.reset();
        AlbumGridFixture::TearDown();
    }
    // Waits for at least one row, so an empty library would make it fail. The grid it returns is
    // the page's own and must not be used once the screen is reset. It is null when the page has
    // no album grid.
    AlbumGridModel* show(const char* page, const QVariant& genre = {})
    {
        const bool loaded = screen->load(
            QString::fromLatin1(page),
            {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
             {QStringLiteral("route"), QVariantMap{{QStringLiteral("extra"), genre}}}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        auto* grid = qobject_cast<AlbumGridModel*>(screen->root()->property("albums").value<QObject*>());
        EXPECT_NE(grid, nullptr);
        if (grid) {
            EXPECT_TRUE(test::waitUntil([&] { return !grid->loading() && grid->rowCount() > 0; }));
            // Rendering a frame lays the page out, so that its tiles exist when a test looks them
            // up.
            screen->grab();
        }
        return grid;
    }
    // Optional so that TearDown can destroy it early. At a width of 1000 the grid has 8 columns of
    // 107.
    std::optional<test::QmlScreen> screen{std::in_place, bus, QSize(1000, 640)};
};

TEST_F(AlbumListPageTest, TilesAreNamedPressableAndOpenTheAlbum)
{
    storeAlbums(3);
    AlbumGridModel* grid = show("ui/albums/AlbumListPage.qml");
    ASSERT_NE(grid, nullptr);
    const QList<QQuickItem*> tiles = screen->items(QStringLiteral("albumTile"));
    ASSERT_EQ(tiles.size(), 3);
    QQuickItem* grid_view = screen->item(QStringLiteral("albumGrid"));
    ASSERT_NE(grid_view, nullptr);
    EXPECT_EQ(grid_view->property("columns").toInt(), 8);
    EXPECT_DOUBLE_EQ(grid_view->property("tileWidth").toDouble(), 107);
    QQuickItem* first = tiles.first();
    // Goes through the accessibility interface, as a screen reader does, so the tile needs both a
    // spoken name and a press action. The first tile is album 003 because the newest comes first.
    QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(first);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->text(QAccessible::Name), QStringLiteral("Album 003, Band"));
    ASSERT_NE(tile->actionInterface(), nullptr);
    tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test::drainEvents();
    EXPECT_TRUE(screen->router().currentLocation().startsWith(QStringLiteral("/songs?")));
}

TEST_F(AlbumListPageTest, KeysJumpAtOnce)
{
    // Sixty albums fit into the first page of 100, so End can land on index 59 without waiting for
    // a load.
    storeAlbums(60);
    show("ui/albums/AlbumListPage.qml");
    QQuickItem* grid_view = screen->item(QStringLiteral("albumGrid"));
    ASSERT_NE(grid_view, nullptr);
    grid_view->forceActiveFocus();
    screen->pressKey(Qt::Key_End);
    EXPECT_EQ(grid_view->property("currentAlbum").toInt(), 59);
    screen->pressKey(Qt::Key_Home);
    EXPECT_EQ(grid_view->property("currentAlbum").toInt(), 0);
    screen->pressKey(Qt::Key_Right);
    EXPECT_EQ(grid_view->property("currentAlbum").toInt(), 1);
    screen->pressKey(Qt::Key_PageDown);
    // The selection stands at 1 with 8 columns in a row, so one row down would be 9: anything
    // above 8 means that at least a full row was passed.
    EXPECT_GT(grid_view->property("currentAlbum").toInt(), 8);
    EXPECT_TRUE(grid_view->property("reuseItems").toBool());
}

// Pages of 100: End stays on the last album while the later pages arrive, so
// one press reaches the end of the library.
TEST_F(AlbumListPageTest, EndFollowsThePagesStillToCome)
{
    storeAlbums(250);
    AlbumGridModel* grid = show("ui/albums/AlbumListPage.qml");
    ASSERT_NE(grid, nullptr);
    // Makes sure that pages are still missing when End is pressed. With all rows loaded the test
    // would show nothing about following them.
    ASSERT_LT(grid->rowCount(), 250);
    QQuickItem* grid_view = screen->item(QStringLiteral("albumGrid"));
    ASSERT_NE(grid_view, nullptr);
    grid_view->forceActiveFocus();
    screen->pressKey(Qt::Key_End);
    // The frame rendered on each try lets the view take in new rows and ask for the next page. The
    // wait ends only when the selection is on index 249, the last of 250, with nothing left to
    // load.
    EXPECT_TRUE(test::waitUntil([&] {
        screen->grab();
        return !grid->hasMore() && !grid->loading() && grid_view->property("currentAlbum").toInt() == 249;
    })) << grid->rowCount() << " rows, at " << grid_view->property("currentAlbum").toInt() << ", more "
        << grid->hasMore() << ", following " << grid_view->property("followEnd").toBool();
    EXPECT_EQ(grid->rowCount(), 250);
    // The selection can reach the last album before the view has scrolled there, so the position
    // is awaited separately.
    EXPECT_TRUE(test::waitUntil([&] {
        screen->grab();
        return grid_view->property("atYEnd").toBool();
    })) << "the last album is brought into view";
    screen->pressKey(Qt::Key_Home);
    EXPECT_EQ(grid_view->property("currentAlbum").toInt(), 0);
    // Home has to end the following, or a page arriving later would pull the selection back to the
    // end.
    EXPECT_FALSE(grid_view->property("followEnd").toBool());
}

TEST_F(AlbumListPageTest, TypingSearchesAfterThePause)
{
    storeAlbums({storedAlbum(1, QStringLiteral("Blue")), storedAlbum(2, QStringLiteral("Red"))});
    AlbumGridModel* grid = show("ui/albums/AlbumListPage.qml");
    QQuickItem* field = screen->item(QStringLiteral("albumSearchField"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    // Lower case on purpose: the search must still find "Red".
    screen->type(QStringLiteral("red"));
    clock->advance(500ms);
    settleGrid(*grid);
    EXPECT_EQ(titles(*grid), QStringList{QStringLiteral("Red")});
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("albumSearchClear"))));
    clock->advance(500ms);
    settleGrid(*grid);
    EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(AlbumListPageTest, TheTvPageHasNoToolbarAndTheRouteChoosesIt)
{
    storeAlbums(3);
    AlbumGridModel* grid = show("ui/albums/TvAlbumListPage.qml");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(screen->items(QStringLiteral("albumTile")).size(), 3);
    // The lookup gives null for an item that does not exist, which is how the missing toolbar
    // shows.
    EXPECT_EQ(screen->item(QStringLiteral("albumSearchField")), nullptr);
    const RouteDefinition* albums = routeNamed(QStringLiteral("albums"));
    ASSERT_NE(albums, nullptr);
    // The flag selects between the two page files of one route, so the route name stays the same
    // on a TV.
    EXPECT_EQ(pageFileOf(*albums, false), QStringLiteral("ui/albums/AlbumListPage.qml"));
    EXPECT_EQ(pageFileOf(*albums, true), QStringLiteral("ui/albums/TvAlbumListPage.qml"));
}

} // namespace
