#include "store/db/SongQueries.h"

#include "tests/store/support/LibraryFixture.h"

using namespace vantelo;

namespace {

constexpr qint64 kPageSize = 5;

// Pages read one after the other continue from the previous page's last row;
// pages read in any other order are found by position. Both must give the
// same rows in the same order, whatever the sort, its ties and NULLs.
class SongPagingTest : public test::LibraryFixture, public ::testing::WithParamInterface<QList<SortType>> {
protected:
    // Song `n` of a library full of equal and missing sort values: every
    // column takes one of a few values or NULL, so most pages end inside a
    // run of ties.
    static SongEntity tiedSong(int n, const QString& serverId = QStringLiteral("S1"))
    {
        SongEntity entity = song(QStringLiteral("s%1").arg(n), QStringLiteral("Song %1").arg(n), serverId);
        auto text = [n](int every, int values) -> std::optional<QString> {
            if (n % every == 0)
                return std::nullopt;
            return QStringLiteral("K%1").arg(n % values);
        };
        auto time = [n](int every, int values) -> std::optional<QDateTime> {
            if (n % every == 1)
                return std::nullopt;
            return QDateTime(QDate(2024, 1, 1).addDays(n % values), QTime(12, 0));
        };
        entity.titleAlpha = text(4, 3);
        entity.artistAlpha = text(5, 2);
        entity.albumAlpha = text(3, 4);
        entity.createTime = time(6, 3);
        entity.starred = time(2, 2);
        entity.lastPlayTime = time(3, 2);
        entity.year = n % 4 == 2 ? std::nullopt : std::optional<qint64>(2000 + n % 3);
        entity.discNumber = n % 3 == 0 ? std::nullopt : std::optional<qint64>(n % 2);
        entity.track = n % 5 == 0 ? std::nullopt : std::optional<qint64>(n % 3);
        entity.playCount = n % 3;
        entity.rating = n % 4;
        return entity;
    }

    void saveTiedSongs(int from, int to)
    {
        QList<SongEntity> list;
        for (int n = from; n < to; ++n)
            list << tiedSong(n) << tiedSong(n, QStringLiteral("S2"));
        test::awaitTask(songs.saveSongsWithLocalState(list));
    }

    QStringList page(qint64 number)
    {
        QStringList ids;
        for (const SongEntity& entity :
             test::awaitTask(songs.querySongsPage(filters, number, kPageSize, GetParam(), MusicServerType::subsonic)).items)
            ids << entity.id;
        return ids;
    }

    // Pages `from`..`to` read in order, each continuing from the one before.
    QList<QStringList> pagesInOrder(qint64 from, qint64 to)
    {
        QList<QStringList> pages;
        for (qint64 number = from; number <= to; ++number)
            pages << page(number);
        return pages;
    }

    // The same pages read last to first, so each is found by position.
    QList<QStringList> pagesByPosition(qint64 from, qint64 to)
    {
        QList<QStringList> pages;
        for (qint64 number = to; number >= from; --number)
            pages.prepend(page(number));
        return pages;
    }

    // Every song of the filter in list order, in pages.
    QList<QStringList> everySongInPages()
    {
        QStringList ids;
        for (const SongEntity& entity :
             test::awaitTask(songs.querySongsPage(filters, 1, 0, GetParam(), MusicServerType::subsonic)).items)
            ids << entity.id;
        QList<QStringList> pages;
        for (qsizetype at = 0; at < ids.size(); at += kPageSize)
            pages << ids.mid(at, kPageSize);
        return pages;
    }

    const ListFilters filters = {{FilterType::serverId, QStringLiteral("S1")},
                                 {FilterType::sectionId, QStringLiteral("default")}};
    SongQueries songs{database};
};

} // namespace

TEST_P(SongPagingTest, PagesInOrderEqualPagesByPosition)
{
    saveTiedSongs(0, 37);
    const QList<QStringList> expected = everySongInPages();
    ASSERT_EQ(expected.size(), 8);

    EXPECT_EQ(pagesInOrder(1, 9), expected + QList<QStringList>{{}});
    EXPECT_EQ(pagesByPosition(1, 8), expected);
}

TEST_P(SongPagingTest, WritesBetweenPagesGiveThePagesOfTheNewContent)
{
    saveTiedSongs(0, 30);
    EXPECT_EQ(pagesInOrder(1, 2), everySongInPages().mid(0, 2));

    // New rows sorting before, inside and after the pages already read.
    saveTiedSongs(30, 42);
    const QList<QStringList> expected = everySongInPages();
    ASSERT_EQ(expected.size(), 9);
    EXPECT_EQ(pagesInOrder(3, 9), expected.mid(2));
    EXPECT_EQ(pagesByPosition(3, 9), expected.mid(2));

    test::awaitTask(songs.deleteSongRowsByItemId(QStringLiteral("s3"), QStringLiteral("S1"), std::nullopt));
    EXPECT_EQ(pagesInOrder(1, 4), everySongInPages().mid(0, 4));
}

namespace {

QList<QList<SortType>> everySort()
{
    QList<QList<SortType>> sorts;
    for (int type = 0; type <= int(SortType::trackDesc); ++type) {
        if (SortType(type) != SortType::random)
            sorts.append({SortType(type)});
    }
    sorts.append(QList<SortType>{});
    sorts.append({SortType::artistDesc, SortType::addTimeAsc});
    sorts.append({SortType::starTimeDesc, SortType::nameAsc, SortType::ratingDesc});
    return sorts;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(EverySort, SongPagingTest, ::testing::ValuesIn(everySort()));
