/*
 * Plays songs from a list page through playSongList and tapSongRow, with the outside world
 * replaced by the three callbacks of a SongListPlayer: the network state, the question asked on a
 * mobile network and the start of a queue. The fixture's callbacks record what reaches them in
 * asked and played, so a test opens a page, plays or taps a row and reads those two. Toasts show
 * what the user was told.
 */
#include "ui/widgets/songlist/SongListPlayback.h"

#include "core/platform/Connectivity.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "PlaybackSettings.h"
#include "tests/library/support/LibraryOpsFixture.h"

#include "core/time/Delay.h"
#include "tests/ui/support/TestSettings.h"
#include "FakeClock.h"

using namespace std::chrono_literals;

using namespace vantelo;

namespace {

class SongListPlaybackTest : public test::LibraryOpsFixture {
protected:
    test::TestSettings settings;

    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        SortTypeSettings sorts;
        // Songs are sorted by id so that row n holds song "s<n>", which the tests use to name the
        // expected song. The ids are not padded, so this holds for up to ten songs.
        sorts.allSongSortType = SortType::idAsc;
        settings.sections.sortType.set(sorts);
        test::usePlaybackTestSettings(settings.sections);
        player.confirmMobileNetwork = [this]() -> QCoro::Task<bool> {
            ++asked;
            const bool answer = acceptMobile;
            co_return answer;
        };
        // Keeps the queue instead of playing it. An empty played therefore means that playback was
        // never started, as after a refused question.
        player.playQueue = [this](PlayQueue queue) -> QCoro::Task<> {
            played = std::move(queue);
            co_return;
        };
        player.network = [this] { return connectivity.current(); };
    }
    void TearDown() override
    {
        // Tests that switch to a mobile network do not switch back themselves, so wifi is
        // published here, while the base fixture is still set up.
        connectivity.publish({ConnectivityResult::wifi});
        LibraryOpsFixture::TearDown();
    }
    // Songs "s0".."s<count-1>"; `missing` ones cannot be played.
    std::unique_ptr<SongListPageBase> pageOf(const char* source, int count, bool missing = false)
    {
        QList<SongEntity> songs;
        for (int i = 0; i < count; ++i) {
            SongEntity song = storedSong(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i));
            song.missing = missing;
            songs << song;
        }
        store(songs);
        auto page = std::make_unique<SongListPageBase>(
            registry, database, settings.sections, SongListSource(SongListPageInfo{QString::fromLatin1(source), {}, {}}), bus);
        test::awaitTask(page->loadNextPage());
        return page;
    }
    // The row is counted as the view shows it, with folderRows folder rows above the songs; no row
    // means that no particular song was chosen.
    void play(SongListPageBase& page, std::optional<int> row, int folderRows = 0)
    {
        test::awaitTask(playSongList(registry, database, page, player, row, PlayMode::all, folderRows));
    }

    SongListPlayer player;
    std::optional<PlayQueue> played;
    int asked = 0;
    bool acceptMobile = false;
};

} // namespace

TEST_F(SongListPlaybackTest, ARowUnderFoldersStartsAtItsSong)
{
    auto page = pageOf("all_music", 6);
    // Two folder rows stand above the songs, so row 5 is song 5 - 2 = 3. The songs before it stay
    // in the queue, which still holds all six.
    play(*page, 5, 2);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->songs().size(), 6);
    ASSERT_NE(played->currentSong(), nullptr);
    EXPECT_EQ(played->currentSong()->itemId.text(), QStringLiteral("s3"));
    EXPECT_EQ(asked, 0); // not on a mobile network
}

TEST_F(SongListPlaybackTest, OnAMobileNetworkOnlyAnAcceptedQuestionPlays)
{
    connectivity.publish({ConnectivityResult::mobile});
    const struct {
        const char* source;
        bool accept;
        int asked;
        bool plays;
    } cases[] = {
        {"all_music", false, 1, false},
        {"all_music", true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto page = pageOf(c.source, 2);
        // The recorded values are cleared for each case, since the fixture lives through the whole
        // loop and an earlier answer or queue would count for the next case.
        asked = 0;
        played.reset();
        acceptMobile = c.accept;
        play(*page, std::nullopt);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(played.has_value(), c.plays);
    }
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(SongListPlaybackTest, NoQueueWarnsAndAnEmptyListDoesNothing)
{
    // This page must be read before the next pageOf stores its songs, because both pages list the
    // same library. An empty list stays silent, while one whose songs are all missing gives a
    // warning.
    auto empty = pageOf("all_music", 0);
    play(*empty, std::nullopt);
    EXPECT_TRUE(toasts().isEmpty());

    auto unplayable = pageOf("all_music", 2, true);
    play(*unplayable, 0);
    EXPECT_FALSE(played);
    EXPECT_EQ(toasts(), (QList<std::pair<ToastKind, QString>>{{ToastKind::warning, QStringLiteral("No music to play")}}));
}

TEST_F(SongListPlaybackTest, ATapInMultiSelectModeSelectsAndNeverPlays)
{
    auto page = pageOf("all_music", 3);
    page->setMultiSelect(true);
    test::awaitTask(tapSongRow(registry, database, *page, player, 1, PlayMode::all));
    test::awaitTask(tapSongRow(registry, database, *page, player, 2, PlayMode::all));
    // The second tap on row 1 takes it out again, so just row 2 stays selected.
    test::awaitTask(tapSongRow(registry, database, *page, player, 1, PlayMode::all));
    EXPECT_EQ(page->selection(), QList<int>{2});
    EXPECT_FALSE(played);

    page->setMultiSelect(false);
    test::awaitTask(tapSongRow(registry, database, *page, player, 1, PlayMode::all));
    ASSERT_TRUE(played);
    EXPECT_EQ(played->currentSong()->itemId.text(), QStringLiteral("s1"));
}

// The mobile question is still open when the caller's player value is gone,
// and in one case the page too: the play goes on through its own copy of the
// player, and a closed page plays nothing.
TEST_F(SongListPlaybackTest, AWaitOutlivesTheCallersPlayerButNotThePage)
{
    connectivity.publish({ConnectivityResult::mobile});
    for (const bool closePage : {false, true}) {
        SCOPED_TRACE(closePage);
        auto page = pageOf("all_music", 2);
        played.reset();
        // The question stays open for 10 ms of the fake clock.
        test::ScopedFakeClock clock;
        // The question captures nothing, so its coroutine can go on after the caller's player is
        // destroyed. The other two callbacks are copies of the fixture's, so a queue still ends up
        // in played.
        auto caller = std::make_unique<SongListPlayer>(SongListPlayer{[]() -> QCoro::Task<bool> {
                                                                          QCoro::Task<> wait = delayFor(10ms);
                                                                          co_await std::move(wait);
                                                                          co_return true;
                                                                      },
                                                                      player.playQueue, player.network});
        // The task is started but not awaited, so the player and the page can be destroyed while
        // the question is open. The page is passed by reference, so after the wait the play has to
        // find out whether it still exists before using it.
        QCoro::Task<> task = playSongList(registry, database, *page, *caller, std::nullopt, PlayMode::all);
        caller.reset();
        if (closePage)
            page.reset();
        // The clock moves just once, so the 10 ms wait must have begun by now; one started later
        // would never end.
        clock->advance(10ms);
        test::awaitTask(std::move(task));
        EXPECT_EQ(played.has_value(), !closePage);
    }
}
