/*
 * Checks that a refresh replaces the stored stars with the server's, and leaves them untouched
 * when the server can't be read. The two sides start out disagreeing: the server stars s2 and the
 * database stars s1, so one favourites query tells which side won. Both tests await the refresh to
 * its end and then read the database back.
 */
#include "library/actions/StarredRefresh.h"

#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

class StarredRefreshTest : public test::LibraryOpsFixture {
protected:
    StarredRefreshTest() : LibraryOpsFixture(library()) {}

    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("Artist"));
        library.addAlbum(QStringLiteral("al1"), QStringLiteral("Album"), QStringLiteral("ar1"));
        library.addSong(QStringLiteral("s1"), QStringLiteral("Once starred"), QStringLiteral("al1"));
        library.addSong(QStringLiteral("s2"), QStringLiteral("Starred now"), QStringLiteral("al1")).starred =
            QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
        return library;
    }
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        SongEntity once = storedSong(QStringLiteral("s1"), QStringLiteral("Once starred"));
        once.starred = QDateTime(QDate(2023, 1, 1), QTime(8, 0), Qt::UTC);
        store({once, storedSong(QStringLiteral("s2"), QStringLiteral("Starred now"))});
    }
    // Filters on the favourite flag and sorts by id, so the tests can compare the whole list.
    QStringList starredIds()
    {
        const PagedResult<SongEntity> page = test::awaitTask(SongQueries(database).querySongsPage(
            {{FilterType::favorite, true}}, 1, 0, {SortType::idAsc}, MusicServerType::subsonic));
        return idsOf(page.items);
    }
};

} // namespace

TEST_F(StarredRefreshTest, StoredStarsBecomeTheServersOnceTheyArrived)
{
    // Pins the starting state; without it the last check could pass on a database that had held s2
    // all along.
    ASSERT_EQ(starredIds(), QStringList{QStringLiteral("s1")});
    EXPECT_TRUE(test::awaitTask(refreshStoredStars(registry, database)));
    EXPECT_EQ(starredIds(), QStringList{QStringLiteral("s2")});
}

TEST_F(StarredRefreshTest, AFailedReadKeepsTheStoredStars)
{
    // Only the star list fails, with status 500; the refresh must answer false and write nothing.
    server.overrideMethod(QStringLiteral("getStarred"), [](const test::RecordedRequest&) {
        test::FakeReply reply;
        reply.status = 500;
        return reply;
    });
    EXPECT_FALSE(test::awaitTask(refreshStoredStars(registry, database)));
    EXPECT_EQ(starredIds(), QStringList{QStringLiteral("s1")});
}
