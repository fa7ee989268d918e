/*
 * Picks daily recommendations from songs in the local database and checks which ones are marked
 * with a list id. The first request for an id chooses songs and marks them, and later requests
 * read the marked songs back, until a forced request picks anew. The tests compare both the
 * returned page and the marks in the database, since a filter may narrow one without changing the
 * other. The last test covers how list ids are created and renewed as the fake clock moves.
 */
#include "library/lists/DailyRecommendation.h"

#include "core/settings/DataFetchSettings.h"

#include "FakeClock.h"
#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

// Recommendations from the local copy: 8 songs of 200 s and one of an hour.
class DailyRecommendationTest : public test::LibraryOpsFixture {
protected:
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        // Default settings give the renewal test a known start, without a list id set elsewhere.
        sections.dataFetch.set(DataFetchSettings{});
        QList<SongEntity> songs;
        // Single-digit numbers keep the titles distinct as keywords. With ten songs, a search for
        // Song 1 would find Song 10 too.
        for (int i = 1; i <= 8; ++i)
            songs << storedSong(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i));
        SongEntity hour = storedSong(QStringLiteral("long"), QStringLiteral("Hour"));
        hour.duration = 3600;
        songs << hour;
        store(songs);
    }
    void TearDown() override
    {
        LibraryOpsFixture::TearDown();
    }

    PagedResult<SongEntity> recommend(const QString& listId, int size, bool force = false)
    {
        // The limit of 600 seconds lets the songs of 200 s through and shuts out the one of 3600
        // s, which leaves 8 to choose from.
        return test::awaitTask(dailyRecommendation(client(), database, 600, size, listId, force));
    }
    QStringList markedWith(const QString& listId, const QString& server)
    {
        return idsOf(test::awaitTask(SongQueries(database).queryDailyRecommendedSongs(listId, server, std::nullopt)));
    }
    // Puts ids in a fixed order, for comparisons where the same songs matter and their order does
    // not.
    static QStringList sorted(QStringList ids)
    {
        ids.sort();
        return ids;
    }

    test::ScopedFakeClock clock;
};

TEST_F(DailyRecommendationTest, AListIsPickedOnceAndReadAgainUntilForced)
{
    const PagedResult<SongEntity> first = recommend(QStringLiteral("2026-12-13 aaaaaaaaa"), 5);
    ASSERT_EQ(first.items.size(), 5);
    EXPECT_EQ(first.total, 5);
    EXPECT_EQ(first.pageSize, 5);
    EXPECT_FALSE(idsOf(first.items).contains(QStringLiteral("long")));

    const PagedResult<SongEntity> again = recommend(QStringLiteral("2026-12-13 aaaaaaaaa"), 5);
    EXPECT_EQ(sorted(idsOf(again.items)), sorted(idsOf(first.items)));

    // A forced pick under a new id clears the marks of the old one.
    const PagedResult<SongEntity> forced = recommend(QStringLiteral("2026-12-13 bbbbbbbbb"), 5, true);
    EXPECT_EQ(forced.items.size(), 5);
    EXPECT_TRUE(markedWith(QStringLiteral("2026-12-13 aaaaaaaaa"), serverId()).isEmpty());
}

TEST_F(DailyRecommendationTest, TheListsFilterNarrowsThePickWithoutANewOne)
{
    const QString listId = QStringLiteral("2026-12-13 aaaaaaaaa");
    const PagedResult<SongEntity> first = recommend(listId, 5);
    ASSERT_EQ(first.items.size(), 5);
    const SongEntity& wanted = first.items.first();
    // The keyword is the title of a song already picked, so exactly one match is certain whichever
    // five were chosen.
    const ListFilters byTitle{ListFilter{FilterType::keyword, wanted.title}};
    const PagedResult<SongEntity> narrowed =
        test::awaitTask(dailyRecommendation(client(), database, 600, 5, listId, false, byTitle));
    EXPECT_EQ(idsOf(narrowed.items), QStringList{wanted.id});
    EXPECT_EQ(narrowed.total, 1);
    // The total falls to 1, yet all five marks remain in the database: the filter applies to
    // reading the list and does not pick again.
    EXPECT_EQ(sorted(markedWith(listId, serverId())), sorted(idsOf(first.items)));
}

TEST_F(DailyRecommendationTest, TooFewEligibleSongsGiveAnEmptyList)
{
    // Nine songs are asked for and eight qualify. The result is an empty list, not a shorter one
    // of eight.
    EXPECT_TRUE(recommend(QStringLiteral("2026-12-13 aaaaaaaaa"), 9).items.isEmpty()); // the hour-long song is left out
}

TEST_F(DailyRecommendationTest, OtherServersMarksAndCachedFilesSurviveANewPick)
{
    SongEntity elsewhere = storedSong(QStringLiteral("x"), QStringLiteral("Elsewhere"));
    elsewhere.serverId = QStringLiteral("other");
    // The model is rebuilt after the server id has changed, and the local part below takes its row
    // id from the result. In the other order the mark could be tied to the row id of the fixture's
    // own server.
    elsewhere = buildSongModel(elsewhere);
    elsewhere.localSong = LocalSong{elsewhere.rowId, std::nullopt, QStringLiteral("old list"), {}, {}, {}, {}};
    store({elsewhere});
    SongEntity cached = storedSong(QStringLiteral("s1"), QStringLiteral("Song 1"));
    cached.localSong->cachedFilePath = QStringLiteral("/cache/s1.flac");
    cached.localSong->recommendDate = QStringLiteral("old list");
    store({cached});

    // Asking for 8 of the 8 eligible songs means s1 is certainly picked, so the checks on it do
    // not depend on chance.
    recommend(QStringLiteral("new list"), 8, true);

    EXPECT_EQ(markedWith(QStringLiteral("old list"), QStringLiteral("other")), QStringList{QStringLiteral("x")});
    EXPECT_TRUE(markedWith(QStringLiteral("old list"), serverId()).isEmpty());
    const std::optional<LocalSong> state =
        test::awaitTask(SongQueries(database).queryLocalSongById(cached.rowId));
    ASSERT_TRUE(state.has_value());
    // The new mark is written into the existing local row of s1. Replacing the whole row would
    // lose the path of the cached file.
    EXPECT_EQ(state->cachedFilePath, QStringLiteral("/cache/s1.flac"));
    EXPECT_EQ(state->recommendDate, QStringLiteral("new list"));
}

TEST_F(DailyRecommendationTest, ListIdsAreRenewedOncePerDayUnlessForced)
{
    clock->setNow(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    const QString first = renewSuggestionListId(sections.dataFetch, false);
    EXPECT_TRUE(first.startsWith(QStringLiteral("2026-12-13 ")));
    // The id is the date of 10 characters, a blank and 9 more characters, 20 in all. The last part
    // is what tells two lists of the same day apart.
    EXPECT_EQ(first.size(), 20);
    EXPECT_EQ(renewSuggestionListId(sections.dataFetch, false), first);
    const QString forced = renewSuggestionListId(sections.dataFetch, true);
    EXPECT_NE(forced, first);
    EXPECT_TRUE(forced.startsWith(QStringLiteral("2026-12-13 ")));

    // Only 15 hours and a minute have passed since the first id, but the calendar day is new, and
    // that is what counts for renewal.
    clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(0, 1)));
    EXPECT_TRUE(renewSuggestionListId(sections.dataFetch, false).startsWith(QStringLiteral("2026-12-14 ")));
    // The new id is also kept in the settings, where the next unforced call on that day finds it.
    EXPECT_EQ(sections.dataFetch.get().suggestionListId.left(10), QStringLiteral("2026-12-14"));
}

} // namespace
