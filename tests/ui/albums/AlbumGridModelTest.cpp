/*
 * Runs the album grid model over a real library database, with its pauses played on the fake
 * clock. A typical test stores albums, opens a grid through the fixture, changes the paging,
 * keyword, filter or sort order, and then calls settleGrid before it reads rows, because loads
 * finish asynchronously. The tile widths and the title are checked on a bare model without
 * services. The last tests preload the Subsonic fake, so that rows which come from the server can
 * be told apart from stored ones.
 */
#include "tests/ui/albums/AlbumGridFixture.h"

#include "model/events/AppEvents.h"
#include "store/db/DatabaseThread.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <chrono>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class AlbumGridModelTest : public test::AlbumGridFixture {};

TEST_F(AlbumGridModelTest, PagesByOneHundredUntilTheTotal)
{
    // storedAlbum adds the number as seconds to the created time, so album 300 is the newest and
    // must come out on top.
    storeAlbums(300);
    auto grid = openGrid();
    EXPECT_EQ(grid->rowCount(), 100);
    EXPECT_TRUE(grid->hasMore());
    // Newest first: the stored order's default.
    EXPECT_EQ(grid->albums().first().title, QStringLiteral("Album 300"));
    // The two values passed to scrolled differ by 40 here, which counts as near the end and asks
    // for one more page. In ScrollingFarFromTheEndAsksNothing they differ by 900 and nothing is
    // asked for.
    for (int expected : {200, 300}) {
        grid->scrolled(1000, 1040);
        settleGrid(*grid);
        EXPECT_EQ(grid->rowCount(), expected);
    }
    // 300 is not more than 3 × 100: nothing further is asked for.
    EXPECT_FALSE(grid->hasMore());
    // Qt views page through canFetchMore, so it has to agree with hasMore or a view would keep
    // asking after the last page.
    EXPECT_FALSE(grid->canFetchMore({}));
}

TEST_F(AlbumGridModelTest, AFullFirstPageOfTheWholeTotalStops)
{
    // Exactly one page of albums: a full page alone must not be taken as a sign of more rows, only
    // the total of 100 can tell that the list is complete.
    storeAlbums(100);
    auto grid = openGrid();
    EXPECT_EQ(grid->rowCount(), 100);
    EXPECT_FALSE(grid->hasMore());
}

TEST_F(AlbumGridModelTest, ScrollingFarFromTheEndAsksNothing)
{
    // With 150 albums a second page does exist, so it is the scroll position alone that holds the
    // load back.
    storeAlbums(150);
    auto grid = openGrid();
    grid->scrolled(100, 1000);
    EXPECT_FALSE(grid->loading());
    EXPECT_EQ(grid->rowCount(), 100);
}

struct KeywordCase {
    const char* typed;
    QStringList shown;
};

class AlbumKeywords : public AlbumGridModelTest, public testing::WithParamInterface<KeywordCase> {};

TEST_P(AlbumKeywords, BlankIsNoKeywordAndATrailingBlankIsKept)
{
    // The titles differ only by a blank. Taken literally, two blanks would match neither title, so
    // two rows prove that the keyword was dropped. If "a " were trimmed to "a" it would match
    // both, so one row proves that the blank was kept. "B" finds both titles because case is
    // ignored, and album 2 leads as the newer one.
    storeAlbums({storedAlbum(1, QStringLiteral("a b")), storedAlbum(2, QStringLiteral("ab"))});
    auto grid = openGrid();
    grid->setKeyword(QString::fromUtf8(GetParam().typed));
    // Nothing before the 500 ms pause has passed.
    clock->advance(499ms);
    test::drainEvents();
    EXPECT_FALSE(grid->loading());
    // 499 ms and this one make up the full 500 ms, which starts the search.
    clock->advance(1ms);
    settleGrid(*grid);
    EXPECT_EQ(titles(*grid), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Typed, AlbumKeywords,
                         testing::Values(KeywordCase{"  ", {QStringLiteral("ab"), QStringLiteral("a b")}},
                                         KeywordCase{"a ", {QStringLiteral("a b")}},
                                         KeywordCase{"B", {QStringLiteral("ab"), QStringLiteral("a b")}}));

TEST_F(AlbumGridModelTest, TypingDuringALoadEndsWithTheNewestKeyword)
{
    storeAlbums({storedAlbum(1, QStringLiteral("Blue")), storedAlbum(2, QStringLiteral("Red")),
                 storedAlbum(3, QStringLiteral("Green"))});
    auto grid = openGrid();
    grid->setKeyword(QStringLiteral("Blue"));
    // The first pause runs out here and starts the search for Blue. The assertion below matters
    // because without a running load the test would not reach the overlap it is about.
    clock->advance(500ms);
    ASSERT_TRUE(grid->loading());
    // The second pause ends while the first search still runs.
    grid->setKeyword(QStringLiteral("Red"));
    clock->advance(500ms);
    // The load for Blue may end first, but its rows must give way to those of the reload for Red.
    // settleGrid waits for both.
    settleGrid(*grid);
    EXPECT_EQ(titles(*grid), QStringList{QStringLiteral("Red")});
}

TEST_F(AlbumGridModelTest, AFilterReplacesTheOtherAndClearing)
{
    // No album is both starred and rated, so if a second filter were added to the first instead of
    // replacing it, the grid would come out empty.
    AlbumEntity starred = storedAlbum(1, QStringLiteral("Starred"));
    starred.starred = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    AlbumEntity rated = storedAlbum(2, QStringLiteral("Rated"));
    rated.rating = 3;
    storeAlbums({starred, rated, storedAlbum(3, QStringLiteral("Plain"))});
    auto grid = openGrid();
    // Checks the model's signals and indexes through each reload and aborts on a violation. It is
    // declared after the grid, so it is destroyed before the model it watches.
    QAbstractItemModelTester tester(grid.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid->setFilter(ListFilter{FilterType::favorite, true});
    settleGrid(*grid);
    EXPECT_EQ(titles(*grid), QStringList{QStringLiteral("Starred")});
    grid->setFilter(ListFilter{FilterType::stars, qint64(3)});
    settleGrid(*grid);
    EXPECT_EQ(titles(*grid), QStringList{QStringLiteral("Rated")});
    grid->setFilter(std::nullopt);
    settleGrid(*grid);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_FALSE(grid->filterActive());
}

TEST_F(AlbumGridModelTest, AFailedLoadKeepsTheRowsAndRetries)
{
    storeAlbums(150);
    auto grid = openGrid();
    ASSERT_EQ(grid->rowCount(), 100);
    // Moving the table away makes the next album query fail while its rows stay intact, so
    // renaming it back restores all 150 albums. The task is awaited, so the rename is done before
    // the next scroll. The lambda copies the two pointers, which is enough as they point to string
    // literals.
    const auto renameTable = [this](const char* from, const char* to) {
        test::awaitTask(database.run([=](QSqlDatabase& db) {
            QSqlQuery(db).exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(from), QLatin1String(to)));
            return true;
        }));
    };
    renameTable("album", "album_away");
    // Asks for the second page, whose query now finds no album table.
    grid->scrolled(1000, 1000);
    settleGrid(*grid);
    EXPECT_TRUE(grid->loadFailed());
    EXPECT_EQ(grid->rowCount(), 100);
    // No further page is asked for until the retry.
    grid->scrolled(1000, 1000);
    EXPECT_FALSE(grid->loading());
    renameTable("album_away", "album");
    // The retry reads the page that failed and not the whole list again: the 100 rows kept and the
    // 50 still to come make 150.
    grid->retry();
    settleGrid(*grid);
    EXPECT_FALSE(grid->loadFailed());
    EXPECT_EQ(grid->rowCount(), 150);
}

TEST_F(AlbumGridModelTest, AnAlbumReadAgainTakesItsRowsPlace)
{
    storeAlbums(3);
    auto grid = openGrid();
    // Row 1 is "Album 002", as the newest comes first. The copy keeps the album's id and changes
    // only the title, and nothing is written to the database, so a new title in the grid can only
    // come from the event.
    Album changed = grid->albums()[1];
    changed.title = QStringLiteral("Renamed");
    LibraryItemsUpdatedEvent event;
    event.album = changed;
    bus.publishEvent(event);
    test::drainEvents();
    EXPECT_EQ(grid->data(grid->index(1), AlbumGridModel::TitleRole).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(grid->rowCount(), 3);
}

TEST_F(AlbumGridModelTest, TheSortOrderIsStoredAndReadsAgain)
{
    // Newest first already gives Alpha, Beta, the same as name ascending. Only the descending
    // order chosen below changes the rows and so shows that they were read again.
    storeAlbums({storedAlbum(1, QStringLiteral("Beta")), storedAlbum(2, QStringLiteral("Alpha"))});
    auto grid = openGrid();
    EXPECT_EQ(titles(*grid), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    grid->setAlbumSortType(SortType::nameDesc);
    settleGrid(*grid);
    EXPECT_EQ(settings.sections.sortType.get().albumSortType, SortType::nameDesc);
    EXPECT_EQ(titles(*grid), (QStringList{QStringLiteral("Beta"), QStringLiteral("Alpha")}));
}

TEST_F(AlbumGridModelTest, TilesTellTitleArtistsAndOpenTheAlbumsSongs)
{
    AlbumEntity album = storedAlbum(7, QStringLiteral("Blue"), QStringLiteral("Joni"));
    // The song artist is Joni alone. The subtitle must therefore come from the album artists,
    // joined with a slash.
    album.albumArtists = {QStringLiteral("Joni"), QStringLiteral("Friends")};
    album.year = 1971;
    storeAlbums({album});
    auto grid = openGrid();
    const QModelIndex first = grid->index(0);
    EXPECT_EQ(first.data(AlbumGridModel::SubtitleRole).toString(), QStringLiteral("Joni/Friends"));
    EXPECT_EQ(first.data(AlbumGridModel::SongCountRole).toInt(), 10);
    const QString location = grid->locationOf(0);
    EXPECT_TRUE(location.startsWith(QStringLiteral("/songs?"))) << location.toStdString();
    EXPECT_TRUE(location.contains(QStringLiteral("id=al7")));
    EXPECT_TRUE(location.contains(QStringLiteral("1971")));
    // There is only row 0, so a row past the end gives an empty location.
    EXPECT_TRUE(grid->locationOf(5).isEmpty());
}

// A page width and mode with the columns and tile width expected for them.
struct GridCase {
    double width;
    bool tv;
    int columns;
    double tileWidth;
};

// Needs no library fixture: the measures depend on nothing but the width and the TV flag.
class AlbumGridWidths : public testing::TestWithParam<GridCase> {};

TEST_P(AlbumGridWidths, ColumnsAndTileWidth)
{
    AlbumGridModel grid;
    grid.setTv(GetParam().tv);
    const QVariantMap metrics = grid.gridMetrics(GetParam().width);
    EXPECT_EQ(metrics.value(QStringLiteral("columns")).toInt(), GetParam().columns);
    EXPECT_DOUBLE_EQ(metrics.value(QStringLiteral("tileWidth")).toDouble(), GetParam().tileWidth);
}

// The expected tile widths add up to the page width with 16 between tiles and 32 left over for the
// sides: 8 × 107 + 7 × 16 + 32 = 1000 and 4 × 105 + 3 × 16 + 32 = 500. With a single column only
// the sides are taken off: 100 − 32 = 68 and 152 − 32 = 120.
INSTANTIATE_TEST_SUITE_P(Widths, AlbumGridWidths,
                         testing::Values(GridCase{1000, false, 8, 107}, GridCase{500, false, 4, 105},
                                         GridCase{100, false, 1, 68}, GridCase{1000, true, 8, 107},
                                         GridCase{152, true, 1, 120}));

TEST_F(AlbumGridModelTest, WithoutAServerNothingLoads)
{
    // The albums are still stored after the server is detached, so an empty grid is due to the
    // missing server and not to missing data.
    registry.detachClientDevice();
    storeAlbums(3);
    auto grid = openGrid();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(grid->searchShown());
    EXPECT_FALSE(grid->filterShown());
}

TEST_F(AlbumGridModelTest, TitleFollowsTheGenre)
{
    AlbumGridModel grid;
    EXPECT_EQ(grid.title(), QStringLiteral("Album"));
    grid.setGenre(QVariantMap{{QStringLiteral("id"), QStringLiteral("Rock")}, {QStringLiteral("name"), QStringLiteral("Rock")}});
    EXPECT_EQ(grid.title(), QStringLiteral("Rock"));
    // A genre with an id but no name falls back to a fixed text and does not show the id.
    grid.setGenre(QVariantMap{{QStringLiteral("id"), QStringLiteral("g1")}});
    EXPECT_EQ(grid.title(), QStringLiteral("Unknown Genre"));
    EXPECT_FALSE(grid.sortShown());
}

// The Subsonic fake's genre and its albums, read from the server.
class AlbumGridServerTest : public test::AlbumGridFixture {
protected:
    // Static because the constructor passes its result to the base class, before any member
    // exists. Albums 1 and 2 are Rock and album 3 is Jazz, so a Rock request that ignored the
    // genre would show three rows.
    static test::FakeSubsonicLibrary genreLibrary()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("Band"));
        for (int number = 1; number <= 3; ++number) {
            test::FakeSubsonicAlbum& album = library.addAlbum(QStringLiteral("g%1").arg(number),
                                                              QStringLiteral("Genre album %1").arg(number),
                                                              QStringLiteral("ar1"), 2000 + number);
            album.genre = number < 3 ? QStringLiteral("Rock") : QStringLiteral("Jazz");
        }
        return library;
    }
    AlbumGridServerTest() : AlbumGridFixture(genreLibrary()) {}
};

TEST_F(AlbumGridServerTest, AGenreDropsFilterAndKeywordAndAsksTheServer)
{
    // These five stored albums must not appear: only titles from the fake prove that a genre is
    // read from the server.
    storeAlbums(5);
    auto grid = openGrid(QVariantMap{{QStringLiteral("id"), QStringLiteral("Rock")}, {QStringLiteral("name"), QStringLiteral("Rock")}});
    EXPECT_EQ(titles(*grid), (QStringList{QStringLiteral("Genre album 1"), QStringLiteral("Genre album 2")}));
    // If either the filter or the keyword were applied, the two Rock albums would disappear, since
    // neither is starred or has such a title.
    grid->setFilter(ListFilter{FilterType::favorite, true});
    grid->setKeyword(QStringLiteral("nothing like it"));
    clock->advance(500ms);
    settleGrid(*grid);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_FALSE(grid->searchShown());
    EXPECT_FALSE(grid->filterShown());
}

TEST_F(AlbumGridServerTest, DirectModeReadsTheServerUntilAnEmptyPage)
{
    // Set before the grid opens, so that its first load already goes to the server. Nothing is
    // stored locally in this test.
    setDirectMode(true);
    auto grid = openGrid();
    EXPECT_EQ(grid->rowCount(), 3);
    // The server tells no total: paging stops at the first empty page.
    EXPECT_TRUE(grid->hasMore());
    // No distance is left to the end, so a second page is asked for. It comes back empty, which
    // ends the paging and leaves the three rows in place.
    grid->scrolled(0, 0);
    settleGrid(*grid);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_FALSE(grid->hasMore());
    // Subsonic's own album list can neither search nor filter.
    EXPECT_FALSE(grid->searchShown());
    EXPECT_FALSE(grid->filterShown());
    EXPECT_TRUE(grid->sortShown());
}

} // namespace
