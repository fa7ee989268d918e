/*
 * Checks that album pages read one by one give the rows of the full list in the same order, for
 * eight sort orders. The fixture stores 300 albums with many ties. The parameterised tests page
 * through them under several filters, and the plain ones cover a change between pages, the Plex
 * star scale and the query plans. Ties are expected in rowid order, without which a page border
 * inside a run of equal values could repeat or drop rows.
 */
#include "store/db/AlbumQueries.h"
#include "store/db/AlbumRows.h"
#include "store/db/SortOrders.h"

#include "tests/store/support/LibraryFixture.h"

#include <QSqlQuery>

using namespace vantelo;

namespace {

// Albums with many equal sort values (years, titles, artists) and some
// without a year, so that pages break inside runs of equal values.
AlbumEntity pagedAlbum(int number)
{
    Album album;
    album.serverType = QStringLiteral("plex");
    album.serverId = QStringLiteral("S1");
    album.sectionId = QStringLiteral("default");
    album.id = QStringLiteral("al%1").arg(number);
    // The remainders use different divisors, so albums tied in one column differ in others. Number
    // 35 gives Title 1, Artist 0, no year and rating 2.
    album.title = QStringLiteral("Title %1").arg(number % 17);
    album.artists = {QStringLiteral("Artist %1").arg(number % 7)};
    album.artistIds = {QStringLiteral("ar%1").arg(number % 7)};
    if (number % 5 != 0)
        album.year = 1970 + number % 40;
    album.rating = number % 11;
    album.songCount = 1 + number % 120;
    // 300 albums share 50 distinct times, six albums to each.
    album.createdTime = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(number % 50);
    computeAlbumSortKeys(album);
    return buildAlbumEntity(album);
}

class AlbumPages : public test::LibraryFixture {
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so it is called here, before the database is
        // used.
        test::LibraryFixture::SetUp();
        QList<AlbumEntity> stored;
        for (int number = 1; number <= 300; ++number)
            stored << pagedAlbum(number);
        test::awaitTask(albums.saveAlbums(stored));
    }
    static QStringList ids(const QList<AlbumEntity>& page)
    {
        QStringList result;
        for (const AlbumEntity& album : page)
            result << album.id;
        return result;
    }
    // Pages are asked for with the Plex kind, so a filter of 3 stars means a rating of 6.
    QStringList pageIds(const ListFilters& filters, qint64 page, qint64 size, SortType sort)
    {
        return ids(test::awaitTask(albums.queryAlbumsPage(filters, page, size, {sort}, MusicServerType::plex)).items);
    }
    AlbumQueries albums{database};
};

// Kept apart from AlbumPages so that tests without a sort order can use the same stored albums.
class AlbumPaging : public AlbumPages, public testing::WithParamInterface<SortType> {};

TEST_P(AlbumPaging, PagesReadInTurnFollowOneTotalOrder)
{
    const QList<ListFilters> filterSets{{}, {{FilterType::stars, qint64(3)}}, {{FilterType::keyword, QStringLiteral("title 1")}}};
    for (const ListFilters& filters : filterSets) {
        QStringList paged;
        // Seven pages of 45 reach 315 rows, more than the 300 stored, so the unfiltered list ends
        // in a short page. The star filter matches 27 albums, so its pages from the second on are
        // empty.
        for (qint64 page = 1; page <= 7; ++page)
            paged << pageIds(filters, page, 45, GetParam());
        const PagedResult<AlbumEntity> whole =
            test::awaitTask(albums.queryAlbumsPage(filters, 1, 0, {GetParam()}, MusicServerType::plex));
        const QStringList wholeIds = ids(whole.items);
        // Compared as sets and by size, which finds lost and repeated rows. The order itself is
        // compared in the next test.
        EXPECT_EQ(QSet<QString>(paged.begin(), paged.end()), QSet<QString>(wholeIds.begin(), wholeIds.end()));
        EXPECT_EQ(paged.size(), whole.items.size());
        EXPECT_EQ(QSet<QString>(paged.begin(), paged.end()).size(), paged.size()) << "a row came twice";
        // A page asked for out of turn is the same page.
        EXPECT_EQ(pageIds(filters, 3, 45, GetParam()), paged.mid(90, 45));
    }
}

TEST_P(AlbumPaging, PagesReadInTurnAreTheWholeListInItsOrder)
{
    // A run of 130 albums without an artist, a year or a title key, longer
    // than a page, so that whole pages continue inside one run.
    QList<AlbumEntity> untitled;
    for (int number = 1; number <= 130; ++number) {
        Album album;
        album.serverType = QStringLiteral("plex");
        album.serverId = QStringLiteral("S1");
        album.sectionId = QStringLiteral("default");
        album.id = QStringLiteral("bare%1").arg(number);
        // 87 of the 130 get rating 6. With the 27 such albums of the fixture the filtered list has
        // 114 rows, enough for the check below that asks for more than 100.
        album.rating = number % 3 == 0 ? 0 : 6;
        album.createdTime = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        untitled << buildAlbumEntity(album);
    }
    test::awaitTask(albums.saveAlbums(untitled));

    // Equal sort values stand in the order the rows were stored.
    const QString order = albumOrderBy({GetParam()}) + QStringLiteral(", rowid");
    // Each filter is paired with the same condition in SQL, because the expected list is read
    // straight from the table and not through AlbumQueries.
    const QList<std::pair<ListFilters, QString>> filterSets{{{}, QString()},
                                                            {{{FilterType::stars, qint64(3)}}, QStringLiteral(" AND rating = 6")}};
    for (const auto& filterSet : filterSets) {
        const ListFilters& filters = filterSet.first;
        const QString condition = filterSet.second;
        const QStringList whole = test::awaitTask(database.run([=](QSqlDatabase& db) {
            QStringList rows;
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT item_id FROM album WHERE server_id = 'S1'") + condition
                       + QStringLiteral(" ORDER BY ") + order);
            while (query.next())
                rows << query.value(0).toString();
            return rows;
        }));
        ASSERT_GT(whole.size(), 100);
        QStringList paged;
        // The limit of 30 pages ends the loop if pages come back empty. The whole list of 430 rows
        // needs 11 pages of 40.
        for (qint64 page = 1; paged.size() < whole.size() && page <= 30; ++page)
            paged << pageIds(filters, page, 40, GetParam());
        EXPECT_EQ(paged, whole);
    }
}

// Each TEST_P above runs once for every order named here; a sort type left out is not covered by
// them.
INSTANTIATE_TEST_SUITE_P(Orders, AlbumPaging,
                         testing::Values(SortType::addTimeAsc, SortType::addTimeDesc, SortType::nameAsc,
                                         SortType::nameDesc, SortType::artistAsc, SortType::artistDesc,
                                         SortType::publishTimeAsc, SortType::publishTimeDesc));

TEST_F(AlbumPages, AChangeBetweenPagesFindsTheNextByPosition)
{
    // Page 1 is read before the save so that page 2 is then asked for as its successor.
    const QStringList first = pageIds({}, 1, 100, SortType::nameAsc);
    ASSERT_EQ(first.size(), 100);
    // Number 301 gets Title 12, which stored albums already have, so it joins a run of equal
    // titles.
    test::awaitTask(albums.saveAlbums({pagedAlbum(301)}));
    const QStringList second = pageIds({}, 2, 100, SortType::nameAsc);
    const QStringList whole = ids(test::awaitTask(albums.queryAlbumsPage({}, 1, 0, {SortType::nameAsc}, MusicServerType::plex)).items);
    // Page 2 has to hold positions 101 to 200 of the list as it stands after the save, whatever
    // page 1 returned before it.
    EXPECT_EQ(second, whole.mid(100, 100));
    EXPECT_EQ(test::awaitTask(albums.queryAlbumsPage({}, 1, 100, {SortType::nameAsc}, MusicServerType::plex)).total, 301);
}

TEST_F(AlbumPages, ThreeStarsOnPlexSelectsTheStoredSix)
{
    const PagedResult<AlbumEntity> page =
        test::awaitTask(albums.queryAlbumsPage({{FilterType::stars, qint64(3)}}, 1, 100, {SortType::nameAsc}, MusicServerType::plex));
    // With an empty page the loop below would pass without checking anything.
    ASSERT_FALSE(page.items.isEmpty());
    for (const AlbumEntity& album : page.items)
        EXPECT_EQ(album.rating, 6) << album.id.toStdString();
    // The 27 matches fit on one page of 100, so the total and the number of items agree.
    EXPECT_EQ(page.total, page.items.size());
}

TEST_F(AlbumPages, EachOrderWalksItsIndex)
{
    const QStringList plans = test::awaitTask(database.run([](QSqlDatabase& db) {
        QStringList details;
        QSqlQuery plan(db);
        plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT a.rowid FROM album a WHERE server_id = 'S1' AND "
                                 "section_id = 'default' ORDER BY a.title_alpha DESC, a.rowid LIMIT 100"));
        while (plan.next())
            details << plan.value(3).toString();
        return details;
    }));
    // The second check looks for a whole entry of the list, so SQLite's different line for sorting
    // only the later ORDER BY terms does not trip it. That smaller sort is expected: an index read
    // backwards for DESC gives equal titles with falling rowids, while rising ones are asked for.
    EXPECT_TRUE(plans.join(u' ').contains(QStringLiteral("album_title_index"))) << plans.join(u'\n').toStdString();
    // Only equal titles are put in rowid order, not the whole list.
    EXPECT_FALSE(plans.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY"))) << plans.join(u'\n').toStdString();
}

TEST_F(AlbumPages, APageInsideARunOfEqualValuesSortsNothing)
{
    // The rows tied with the last row of a page, as the next page reads them.
    const QStringList plans = test::awaitTask(database.run([](QSqlDatabase& db) {
        QStringList details;
        QSqlQuery plan(db);
        for (const char* tie : {"a.artist_alpha IS NULL", "a.year = 1990"}) {
            // The sort column is the first word of the tie, so a.year = 1990 is ordered by a.year.
            // Inside a tie that column is constant, which leaves only the rowid to order by, and
            // an index already keeps equal keys in rowid order.
            plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT a.rowid FROM album a WHERE (server_id = 'S1' AND "
                                     "section_id = 'default' AND rating = 6) AND %1 AND a.rowid > 7 "
                                     "ORDER BY %2, a.rowid LIMIT 100")
                          .arg(QLatin1String(tie), QString::fromLatin1(tie).section(u' ', 0, 0)));
            while (plan.next())
                details << plan.value(3).toString();
        }
        return details;
    }));
    // One step is expected for each of the two ties; a separate sorting step would add a row.
    ASSERT_EQ(plans.size(), 2) << plans.join(u'\n').toStdString();
    // Here the text is searched inside each entry, so a partial sort fails the test as well.
    for (const QString& detail : plans)
        EXPECT_FALSE(detail.contains(QStringLiteral("TEMP B-TREE"))) << detail.toStdString();
}

} // namespace
