/*
 * Runs SongListPageBase, a list model that reads songs page by page, against a test database:
 * paging, selection, reactions to bus events, failed reads and closing during a load. A test
 * usually stores songs, opens a list with listOf, then awaits a load task or publishes an event
 * and waits for its effect. Loads and event handling finish after the call that starts them, so a
 * check made without waiting could still see the old state.
 */
#include "ui/widgets/songlist/SongListPageBase.h"

#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "model/events/AppEvents.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"

#include "FakeClock.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlQuery>

using namespace vantelo;

namespace {

class SongListPageBaseTest : public test::LibraryOpsFixture {
protected:
    test::TestSettings settings;

    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        // The list is built on these settings sections, so each test starts them from their
        // defaults; a test that needs another sort has to set it before opening its list.
        settings.sections.sortType.set(SortTypeSettings{});
        settings.sections.transform.set(TransformSettings{});
    }
    // `count` stored songs "s000"…; those in `missing` are marked missing.
    void storeSongs(int count, const QList<int>& missing = {})
    {
        QList<SongEntity> songs;
        for (int i = 0; i < count; ++i) {
            // Ids and titles are padded to three digits so that text order equals number order:
            // "s002" sorts before "s010", while "s2" would come after "s10". This holds up to 1000
            // songs.
            SongEntity song = storedSong(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')),
                                         QStringLiteral("Song %1").arg(i, 3, 10, QLatin1Char('0')));
            song.missing = missing.contains(i);
            songs << song;
        }
        store(songs);
    }
    // With `checked`, Qt's model tester watches the list; like an eager view
    // it asks for every next page as soon as one arrives.
    std::unique_ptr<SongListPageBase> listOf(int pageSize, bool checked = true)
    {
        SongListSource source(SongListPageInfo{QStringLiteral("all_music"), {}, QStringLiteral("All")});
        source.pageSize = pageSize;
        auto list = std::make_unique<SongListPageBase>(registry, database, settings.sections, source, bus);
        // A checked list leaves the first load to the tester's own requests. An unchecked one
        // loads just its first page here, so the test decides when the next one comes; tests that
        // count pages or look at a half-loaded list need that.
        if (checked)
            tester = std::make_unique<QAbstractItemModelTester>(list.get(),
                                                                QAbstractItemModelTester::FailureReportingMode::Fatal);
        else
            test::awaitTask(list->loadNextPage());
        EXPECT_TRUE(test::waitUntil([&] { return !list->listLoading(); }));
        return list;
    }

    // Holds one tester at a time: a second checked listOf replaces it, and the list opened earlier
    // is no longer watched.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(SongListPageBaseTest, PagesComeInAsTheViewAsksUntilAShortPage)
{
    storeSongs(25);
    auto list = listOf(10, false);
    QList<int> counts{list->rowCount()};
    while (list->canFetchMore({})) {
        test::awaitTask(list->loadNextPage());
        counts << list->rowCount();
    }
    EXPECT_EQ(counts, (QList<int>{10, 20, 25}));
    // The row count alone would not notice a page read twice in place of another. 25 different
    // titles in 25 rows rule out both a repeat and a gap.
    QSet<QString> titles;
    for (int row = 0; row < list->rowCount(); ++row)
        titles << list->index(row).data(SongListPageBase::TitleRole).toString();
    EXPECT_EQ(titles.size(), 25);
    EXPECT_EQ(list->index(0).data(SongListPageBase::ChipRole).toString(), QString()); // no suffix, no bit rate: no chip
    EXPECT_EQ(list->index(0).data(SongListPageBase::SubtitleRole).toString(), QStringLiteral("Artist - Album"));
    EXPECT_EQ(list->index(24).data(SongListPageBase::IndexTextRole).toString(), QStringLiteral("25"));
}

TEST_F(SongListPageBaseTest, TheNextPageIsAskedForOnlyWithinAScreenOfTheLastRow)
{
    storeSongs(25);
    struct Case {
        int lastVisibleRow;
        int rowsPerScreen;
        bool fetches;
    };
    // A first page of rows 0-9.
    const Case cases[] = {
        {0, 5, false}, // nine rows below the screen
        {3, 5, false}, // six rows below
        {4, 5, true},  // five below: one screen
        {9, 5, true},  // the last row shown
        {-1, 5, true}, // the view's bottom past the rows (a short list, the footer)
        {8, 0, true},  // no screen height: still the row before the last
        {7, 0, false},
    };
    // With ten rows loaded, 9 - lastVisibleRow rows lie below the screen, and a fetch starts when
    // that is at most rowsPerScreen, taken as at least 1. Row 3 leaves 6 > 5 and stays quiet, row
    // 4 leaves 5 and fetches. Each case opens a new list because a fetch would change the row
    // count the next case relies on. The flag is read straight after the call, so fetchNearEnd has
    // to raise it before it returns.
    for (const Case& c : cases) {
        auto list = listOf(10, false);
        ASSERT_EQ(list->rowCount(), 10);
        list->fetchNearEnd(c.lastVisibleRow, c.rowsPerScreen);
        EXPECT_EQ(list->listLoading(), c.fetches) << c.lastVisibleRow << " " << c.rowsPerScreen;
        ASSERT_TRUE(test::waitUntil([&] { return !list->listLoading(); }));
        EXPECT_EQ(list->rowCount(), c.fetches ? 20 : 10) << c.lastVisibleRow << " " << c.rowsPerScreen;
    }
    // A page on its way is asked for once; the last page asks for none.
    auto list = listOf(10, false);
    list->fetchNearEnd(9, 5);
    // The second call arrives while the first is still loading. If it were queued as another page,
    // the list would end at 25 rows instead of 20.
    list->fetchNearEnd(9, 5);
    ASSERT_TRUE(test::waitUntil([&] { return !list->listLoading(); }));
    EXPECT_EQ(list->rowCount(), 20);
    list->fetchNearEnd(19, 5);
    ASSERT_TRUE(test::waitUntil([&] { return !list->listLoading(); }));
    EXPECT_EQ(list->rowCount(), 25);
    list->fetchNearEnd(24, 5);
    EXPECT_FALSE(list->listLoading());
    EXPECT_EQ(list->rowCount(), 25);
}

TEST_F(SongListPageBaseTest, SelectAllSkipsMissingSongsAndASecondOneEmptiesIt)
{
    storeSongs(5, {1, 3});
    auto list = listOf(100);
    list->setMultiSelect(true);
    list->toggleSelected(1); // missing: stays out
    EXPECT_TRUE(list->selection().isEmpty());
    list->toggleSelectAll();
    EXPECT_EQ(list->selection(), (QList<int>{0, 2, 4}));
    // Missing songs do not count against a full selection: three of five rows are selected and the
    // list still reports all selected. Otherwise the second toggleSelectAll would select again
    // instead of emptying.
    EXPECT_TRUE(list->isAllSelected());
    EXPECT_TRUE(list->index(2).data(SongListPageBase::SelectedRole).toBool());
    list->toggleSelectAll();
    EXPECT_TRUE(list->selection().isEmpty());
}

TEST_F(SongListPageBaseTest, AFullSelectionOfLoadedPagesBecomesTheWholeListBeforeActing)
{
    storeSongs(25, {24});
    auto list = listOf(10, false);
    list->setMultiSelect(true);
    list->toggleSelected(3);
    test::awaitTask(list->selectWholeList()); // not everything selected: nothing to do
    EXPECT_EQ(list->rowCount(), 10);
    // With row 3 already selected this completes the selection rather than clearing it. It covers
    // just the ten loaded rows; selectWholeList then reads the other fifteen and selects them too,
    // except the missing one, which gives 24.
    list->toggleSelectAll();
    test::awaitTask(list->selectWholeList());
    EXPECT_EQ(list->rowCount(), 25);
    EXPECT_EQ(list->selection().size(), 24);
    for (const SongEntity& song : list->selectedSongs())
        EXPECT_NE(song.id, QStringLiteral("s024")); // the missing one
}

TEST_F(SongListPageBaseTest, ALibraryChangeReplacesTheRowInPlaceAndKeepsTheSelection)
{
    storeSongs(3);
    auto list = listOf(100);
    list->setMultiSelect(true);
    list->toggleSelected(2);
    Song renamed = storedSong(QStringLiteral("s001"), QStringLiteral("Renamed"));
    renamed.starred = QDateTime::currentDateTimeUtc();
    // The renamed song is not passed to store(), so the new title can reach the row only through
    // the event. The selection is kept by row number, which is why the row must be replaced where
    // it stands and not removed and added again.
    bus.publishEvent(LibraryItemsUpdatedEvent{QList<Song>{renamed}, std::nullopt, std::nullopt});
    ASSERT_TRUE(test::waitUntil(
        [&] { return list->index(1).data(SongListPageBase::TitleRole).toString() == QStringLiteral("Renamed"); }));
    EXPECT_TRUE(list->index(1).data(SongListPageBase::StarredRole).toBool());
    EXPECT_TRUE(list->index(1).data(SongListPageBase::DownloadedRole).isValid());
    EXPECT_EQ(list->selection(), QList<int>{2});
}

TEST_F(SongListPageBaseTest, ARouteChangeEndsMultiSelect)
{
    auto list = listOf(100);
    bus.publishEvent(RouteChangedEvent{});
    // Nothing visible changes here, so there is no condition to wait for and the queue is drained
    // instead. If the first event were still pending, it could end the multi-select mode switched
    // on below, and the second event would prove nothing.
    test::drainEvents();
    EXPECT_FALSE(list->multiSelect());
    list->setMultiSelect(true);
    bus.publishEvent(RouteChangedEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return !list->multiSelect(); }));
}

TEST_F(SongListPageBaseTest, TheEndOfASyncReadsTheListAgainWithItsFinalTotal)
{
    // Lists opened while a sync fills the library: one on the empty library,
    // one after its first songs; the rest arrive before the sync ends.
    auto openedEmpty = listOf(10);
    // With the known total spanned, rowCount follows the total and not the number of songs read.
    // This list loses its tester when the next one opens, so nothing asks for its later pages, yet
    // it must show 25 rows with a page size of 10.
    openedEmpty->setSpanKnownTotal(true);
    storeSongs(12);
    auto openedMidway = listOf(10);
    openedMidway->setSpanKnownTotal(true);
    ASSERT_EQ(openedEmpty->total(), 0);
    ASSERT_EQ(openedMidway->total(), 12);
    // Stores the first twelve ids again along with thirteen new ones. The expected total is 25 and
    // not 37, so a known id replaces its song.
    storeSongs(25);
    test::drainEvents();
    EXPECT_EQ(openedMidway->total(), 12) << "nothing reads the list before the sync ends";

    bus.publishEvent(LibrarySyncEndedEvent{});
    for (SongListPageBase* list : {openedEmpty.get(), openedMidway.get()}) {
        ASSERT_TRUE(test::waitUntil([&] { return list->total() == 25 && !list->listLoading(); }));
        EXPECT_EQ(list->rowCount(), 25) << "the rows span the final total";
    }
}

TEST(NamedSongs, CountsEverySongAfterTheFirstTitle)
{
    EXPECT_EQ(namedSongs(QStringLiteral("Blue"), 1), QStringLiteral("Blue"));
    EXPECT_EQ(namedSongs(QStringLiteral("Blue"), 3), QStringLiteral("Blue and 3 more songs"));
}

} // namespace

namespace {

// Moves the song table away (or back), so list reads fail in between.
void hideSongTable(LibraryDatabase& database, bool hide)
{
    // A rename keeps the table's rows, so the same songs are there once it is moved back. The task
    // is awaited so that the next list read surely meets the changed table.
    test::awaitTask(database.run([hide](QSqlDatabase& db) {
        QSqlQuery(db).exec(hide ? QStringLiteral("ALTER TABLE song RENAME TO song_away")
                                : QStringLiteral("ALTER TABLE song_away RENAME TO song"));
    }));
}

// Gives the titles of the loaded songs in list order. As storeSongs makes every title different,
// comparing two results checks both content and order.
QStringList titlesOf(const SongListPageBase& list)
{
    QStringList titles;
    for (const SongEntity& song : list.songs())
        titles << song.title;
    return titles;
}

} // namespace

TEST_F(SongListPageBaseTest, PagingEndsOnTheTotalOrAShortPage)
{
    storeSongs(20);
    struct Case {
        const char* name;
        int pageSize;
        QList<int> counts;
    };
    // With 20 songs and pages of 10 the last page is full, so its length does not show the end;
    // the total does. If the list relied on a short page alone, one more empty fetch would make
    // the counts 10, 20, 20.
    const Case cases[] = {
        {"page size 0 reads the whole list", 0, {20}},
        {"a short page ends it", 8, {8, 16, 20}},
        {"the total ends it without an empty fetch", 10, {10, 20}},
    };
    for (const Case& c : cases) {
        auto list = listOf(c.pageSize, false);
        QList<int> counts{list->rowCount()};
        while (list->canFetchMore({})) {
            test::awaitTask(list->loadNextPage());
            counts << list->rowCount();
        }
        EXPECT_EQ(counts, c.counts) << c.name;
        EXPECT_EQ(list->total(), 20) << c.name;
    }
}

TEST_F(SongListPageBaseTest, AReloadContinuesWithoutGapOrRepeat)
{
    storeSongs(25);
    auto list = listOf(10, false);
    test::awaitTask(list->loadNextPage());
    const QStringList before = titlesOf(*list);
    ASSERT_EQ(before.size(), 20);
    // Two pages are loaded, but the reload comes back with one and must also move the read
    // position back to 10. If it stayed at 20, the next page would bring s020 to s024 and skip
    // s010 to s019.
    test::awaitTask(list->reload());
    EXPECT_EQ(list->rowCount(), 10);
    test::awaitTask(list->loadNextPage());
    EXPECT_EQ(titlesOf(*list), before);
}

TEST_F(SongListPageBaseTest, AFailedFetchKeepsTheRowsAndRetriesWhereItStopped)
{
    storeSongs(25);
    auto list = listOf(10, false);
    hideSongTable(database, true);
    test::awaitTask(list->loadNextPage());
    EXPECT_EQ(list->rowCount(), 10);
    EXPECT_TRUE(list->loadFailed());
    EXPECT_FALSE(list->listLoading());
    // A failure also stops the list from offering more rows. Otherwise a view that fetches
    // whenever it can would repeat the failing read without end; retry() is the way on.
    EXPECT_FALSE(list->canFetchMore({}));
    // A failed first page leaves the listed rows too.
    test::awaitTask(list->reload());
    EXPECT_EQ(list->rowCount(), 10);
    EXPECT_TRUE(list->loadFailed());

    hideSongTable(database, false);
    // The last failure was the reload, so retry repeats the first page and not the one after it.
    // It leaves ten rows, and the single loadNextPage below brings them to 20.
    list->retry();
    ASSERT_TRUE(test::waitUntil([&] { return !list->listLoading() && !list->loadFailed(); }));
    test::awaitTask(list->loadNextPage());
    auto untroubled = listOf(10, false);
    test::awaitTask(untroubled->loadNextPage());
    EXPECT_EQ(titlesOf(*list), titlesOf(*untroubled));
    EXPECT_EQ(list->rowCount(), 20);
}

TEST_F(SongListPageBaseTest, TheLoadingFlagIsToldAHundredMillisecondsLater)
{
    storeSongs(3);
    test::ScopedFakeClock clock;
    auto list = listOf(10, false);
    QSignalSpy told(list.get(), &SongListPageBase::listLoadingChanged);
    // The task is kept and not awaited yet, so the checks run during the load. listLoading()
    // changes at once, while its signal follows 100 ms later on the fake clock: none at 99 ms, one
    // at 100 ms, and a second 100 ms after the load has ended.
    QCoro::Task<> reload = list->reload();
    EXPECT_TRUE(list->listLoading());
    clock->advance(std::chrono::milliseconds(99));
    EXPECT_EQ(told.count(), 0);
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(told.count(), 1);
    test::awaitTask(std::move(reload));
    EXPECT_FALSE(list->listLoading());
    clock->advance(std::chrono::milliseconds(100));
    EXPECT_EQ(told.count(), 2);
}

// A page closed while its rows load: the load finishes on its own copy of the
// list's state and the closed page is left alone (the sanitizers see a write
// into a freed page).
TEST_F(SongListPageBaseTest, AListClosedWhileItsPageLoadsIsLeftAlone)
{
    storeSongs(3);
    for (const char* type : {"all_music", "local_music"}) {
        SCOPED_TRACE(type);
        SongListSource source(SongListPageInfo{QString::fromLatin1(type), {}, QStringLiteral("List")});
        auto list = std::make_unique<SongListPageBase>(registry, database, settings.sections, source, bus);
        QCoro::Task<> load = list->loadNextPage();
        // Shows that the load is really under way when the list is destroyed. Had it already
        // finished, the reset would test nothing.
        EXPECT_TRUE(list->listLoading());
        list.reset();
        test::awaitTask(std::move(load));
        // Each step of the load goes through the database thread in turn, and
        // a job queued after a step's answer runs after that step resumed.
        for (int step = 0; step < 4; ++step)
            test::awaitTask(database.run([](QSqlDatabase&) { return 0; }));
    }
}
