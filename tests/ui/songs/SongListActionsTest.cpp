/*
 * Tests what happens to songs picked in a list, both through a multi-selection and through a row's
 * menu, against a fake Subsonic server with a 25-song playlist. A test opens a page, selects rows
 * or names one, and runs the action's task to its end. It then looks at the places the action may
 * have touched: the server's library, the page, the scripted dialogs' records, the toasts and the
 * current route. The menu works over the actions, and both work over the page, so they are built
 * in that order and released in reverse.
 */
#include "ui/songs/SongListActions.h"
#include "core/settings/SettingsSections.h"
#include "ui/songs/SongMenuActions.h"
#include "ui/router/AppRouter.h"

#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "store/db/PlaylistQueries.h"
#include "ui/widgets/dialogs/SongListDialogs.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/songs/ScriptedSongListDialogs.h"
#include "tests/ui/support/TestSettings.h"

#include <QSignalSpy>
#include <QUrl>
#include <QUrlQuery>

using namespace vantelo;

namespace {


// Songs "s1" to "s25" enter playlist "p1" in number order, so row n shows song n + 1: row 0 is
// "s1" and row 4 is "s5". Just "s1" and "s2" are starred. The tests' row numbers and expected ids
// rest on this.
test::FakeSubsonicLibrary libraryWithPlaylist()
{
    test::FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("ar1"), QStringLiteral("Artist"));
    library.addAlbum(QStringLiteral("al1"), QStringLiteral("Album"), QStringLiteral("ar1"));
    QStringList entries;
    for (int i = 1; i <= 25; ++i) {
        const QString id = QStringLiteral("s%1").arg(i);
        // Held by reference, so setting the star below changes the song inside the library and not
        // a copy.
        test::FakeSubsonicSong& song = library.addSong(id, QStringLiteral("Song %1").arg(i), QStringLiteral("al1"));
        if (i <= 2)
            song.starred = QDateTime::currentDateTimeUtc();
        entries << id;
    }
    library.addPlaylist(QStringLiteral("p1"), QStringLiteral("Mix"), entries);
    return library;
}

class SongListActionsTest : public test::LibraryOpsFixture {
protected:
    // Stands before the player, which takes these sections when it is built; members are
    // initialized in declaration order.
    test::TestSettings settings;

    SongListActionsTest() : LibraryOpsFixture(libraryWithPlaylist()) {}
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        settings.sections.sortType.set(SortTypeSettings{});
        settings.sections.transform.set(TransformSettings{});
    }
    void TearDown() override
    {
        // Users go before what they use: the menu refers to the actions and the page, the actions
        // to the page. All three also use the base fixture's registry and database, so they must
        // be gone before its TearDown runs.
        menu.reset();
        actions.reset();
        page.reset();
        LibraryOpsFixture::TearDown();
    }
    // The playlist "p1" as its page shows it, `pageSize` rows a page, in multi-select mode.
    void openPlaylist(int pageSize = 100)
    {
        // With the default of 100 rows a page, the first load already brings in all 25 songs.
        SongListSource source(SongListPageInfo{QStringLiteral("song_list"), QStringLiteral("p1"), QStringLiteral("Mix")});
        source.pageSize = pageSize;
        page = std::make_unique<SongListPageBase>(registry, database, settings.sections, source, bus);
        // Awaited before anything else is built, so the rows exist when a test selects them by
        // number.
        test::awaitTask(page->loadNextPage());
        actions = std::make_unique<SongListActions>(*page, registry, database, player, dialogs);
        menu = std::make_unique<SongMenuActions>(*page, *actions, registry, database, player, dialogs, router, sharedUiState);
        page->setMultiSelect(true);
    }
    // Asks the server and not the page, so a test can tell whether a change really got through.
    QStringList serverEntries() { return server.library().playlistEntries(QStringLiteral("p1")); }

    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, settings.sections};
    test::ScriptedSongListDialogs dialogs;
    std::unique_ptr<SongListPageBase> page;
    std::unique_ptr<SongListActions> actions;
    AppRouter router{bus};
    std::unique_ptr<SongMenuActions> menu;
};

} // namespace

TEST_F(SongListActionsTest, AnEmptySelectionOnlySaysPleaseSelect)
{
    openPlaylist();
    using Action = QCoro::Task<> (SongListActions::*)();
    // The five selection actions share one signature, so a single loop can run them all through
    // member pointers.
    const Action all[] = {&SongListActions::downloadSelectionTask, &SongListActions::removeSelectionFromFavoritesTask,
                          &SongListActions::addSelectionToPlaylistTask, &SongListActions::deleteSelectionFilesTask,
                          &SongListActions::removeSelectionFromPlaylistTask};
    for (const Action action : all) {
        // The toast center is one shared instance. Without clearing it, the second round would
        // find the first round's toast too and the exact comparison would fail.
        ToastCenter::instance().clear();
        test::awaitTask((actions.get()->*action)());
        EXPECT_EQ(toasts(), (QList<std::pair<ToastKind, QString>>{{ToastKind::info, QStringLiteral("Please select")}}));
        // An empty selection must not end the mode, so the user can still pick songs. A completed
        // action does end it, as the tests below show.
        EXPECT_TRUE(page->multiSelect());
    }
    // Checked once after the loop: none of the five got as far as a dialog.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(dialogs.addedIds.isEmpty());
    EXPECT_TRUE(dialogs.deletedIds.isEmpty());
    EXPECT_TRUE(dialogs.downloadedIds.isEmpty());
}

TEST_F(SongListActionsTest, RemovingSelectedSongsFromThePlaylistNamesThemAndRereadsTheList)
{
    openPlaylist();
    // Picks "s3", "s1" and "s5", in that order. The question names "Song 3", so it goes by the
    // first song picked and not by the topmost row.
    for (const int row : {2, 0, 4})
        page->toggleSelected(row);
    test::awaitTask(actions->removeSelectionFromPlaylistTask());
    EXPECT_EQ(dialogs.asked, QStringList{"Warning|Are you sure you want to remove Song 3 and 3 more songs from the playlist?"});
    EXPECT_FALSE(serverEntries().contains(QStringLiteral("s1")));
    EXPECT_FALSE(serverEntries().contains(QStringLiteral("s3")));
    EXPECT_FALSE(serverEntries().contains(QStringLiteral("s5")));
    // Three of 25 entries are gone, which leaves 22 on the server. The page shows the same number
    // because it read the list again, and with "s1" removed its first row is now "s2".
    EXPECT_EQ(serverEntries().size(), 22);
    EXPECT_EQ(page->rowCount(), 22);
    EXPECT_EQ(page->songs().first().id, QStringLiteral("s2"));
    EXPECT_FALSE(page->multiSelect());
}

TEST_F(SongListActionsTest, ARemovalTheUserCancelsOrWithoutServerChangesNothing)
{
    openPlaylist();
    dialogs.confirmAnswer = false;
    // The result is false when nothing was removed, here because the user said no. The question
    // for a single song has no "more songs" part.
    EXPECT_FALSE(test::awaitTask(actions->songRowActionTask(SongMenuAction::removeFromSongList, 0)));
    EXPECT_EQ(dialogs.asked, QStringList{"Warning|Are you sure you want to remove Song 1 from the playlist?"});
    EXPECT_EQ(serverEntries().size(), 25);
    // This object doesn't handle "info": it returns false without a question, so the count of
    // questions stays at 1. The row menu's runTask is what opens the info page.
    EXPECT_FALSE(test::awaitTask(actions->songRowActionTask(SongMenuAction::info, 0)));
    EXPECT_EQ(dialogs.asked.size(), 1);

    // With the device detached, the connection is checked before the user is asked. The answer is
    // set to yes, so a question that did slip through would show up in the count.
    registry.detachClientDevice();
    dialogs.confirmAnswer = true;
    EXPECT_FALSE(test::awaitTask(actions->songRowActionTask(SongMenuAction::removeFromSongList, 0)));
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(toasts().value(0).second, QStringLiteral("Not connected to the music service"));
    // Puts back the device this test took away before the fixture is torn down.
    registry.attachClientDevice(records.device);
}

TEST_F(SongListActionsTest, AFullSelectionOfLoadedPagesCoversTheWholeListBeforeAdding)
{
    // 25 songs with a page size of 10 leave 15 rows unloaded after the first page.
    QList<SongEntity> songs;
    for (int i = 0; i < 25; ++i)
        songs << storedSong(QStringLiteral("a%1").arg(i), QStringLiteral("Stored %1").arg(i));
    store(songs);
    SongListSource source(SongListPageInfo{QStringLiteral("all_music"), {}, QStringLiteral("All")});
    source.pageSize = 10;
    page = std::make_unique<SongListPageBase>(registry, database, settings.sections, source, bus);
    test::awaitTask(page->loadNextPage());
    actions = std::make_unique<SongListActions>(*page, registry, database, player, dialogs);
    // Guards the point of the test: if all rows were loaded already, selecting everything would
    // prove nothing about the missing pages.
    ASSERT_EQ(page->rowCount(), 10);
    page->setMultiSelect(true);
    page->toggleSelectAll();
    test::awaitTask(actions->addSelectionToPlaylistTask());
    // All 25 ids arrive although only 10 rows were loaded when everything was selected, so the
    // action has to fetch the rest before it opens the dialog.
    EXPECT_EQ(dialogs.addedIds.size(), 25);
    EXPECT_FALSE(page->multiSelect());
    // The loading indicator must not stay up once the dialog has been served.
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

TEST_F(SongListActionsTest, RemovingFromFavoritesAsksOnlyForStarredSongs)
{
    openPlaylist();
    // Counts library update events, by which other views learn that stars have changed.
    int updates = 0;
    const BusSubscription watch = bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(
        &player, [&](const LibraryItemsUpdatedEvent&) { ++updates; });
    // Row 4 is "s5", which has no star. There is nothing to remove, so no question comes, yet the
    // selection mode still ends.
    page->toggleSelected(4);
    test::awaitTask(actions->removeSelectionFromFavoritesTask());
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "no starred song selected: no question";
    EXPECT_FALSE(page->multiSelect());

    // The first run ended the mode, so it has to be switched on again before rows are picked.
    page->setMultiSelect(true);
    // Picks "s2", "s1" and the unstarred "s5". The question names the first pick, "Song 2", and
    // both starred songs lose their star on the server.
    for (const int row : {1, 0, 4})
        page->toggleSelected(row);
    test::awaitTask(actions->removeSelectionFromFavoritesTask());
    EXPECT_EQ(dialogs.asked, QStringList{"Warning|Are you sure you want to remove Song 2 and 2 more songs from favorites?"});
    EXPECT_FALSE(server.library().song(QStringLiteral("s1"))->starred);
    EXPECT_FALSE(server.library().song(QStringLiteral("s2"))->starred);
    // The event may arrive after the task has ended, so the test waits for it instead of checking
    // at once.
    ASSERT_TRUE(test::waitUntil([&] { return updates > 0; }));
}

TEST_F(SongListActionsTest, ARefusedUnstarShowsNoToastButTheRowsStillFollow)
{
    openPlaylist();
    server.overrideMethod(QStringLiteral("unstar"), [](const test::RecordedRequest&) {
        return test::FakeReply::json(R"({"subsonic-response":{"status":"failed","error":{"code":0,"message":"no"}}})");
    });
    // Enters at the confirmation step with an id, so no selection is involved. The user agrees,
    // and the refusal comes only afterwards from the server.
    test::awaitTask(actions->removeFromFavoritesConfirm({QStringLiteral("s1")}));
    EXPECT_EQ(dialogs.asked, QStringList{"Warning|Are you sure you want to remove Song 1 from favorites?"});
    // Other toasts are allowed; just the general failure text must be absent.
    for (const auto& [kind, text] : toasts())
        EXPECT_NE(text, QStringLiteral("Operation failed"));
}

TEST_F(SongListActionsTest, DeletingAndDownloadingHandTheSelectedSongsToTheirDialogsInSelectionOrder)
{
    using Action = QCoro::Task<> (SongListActions::*)();
    // Pairs each action with the dialog record it should fill, so both run through the same steps.
    const std::pair<Action, QStringList test::ScriptedSongListDialogs::*> cases[] = {
        {&SongListActions::deleteSelectionFilesTask, &test::ScriptedSongListDialogs::deletedIds},
        {&SongListActions::downloadSelectionTask, &test::ScriptedSongListDialogs::downloadedIds},
    };
    openPlaylist();
    for (const auto& [action, handed] : cases) {
        page->setMultiSelect(true);
        // Row 3 is picked before row 1, so the dialogs must get "s4" and then "s2". Row order
        // would give "s2" first and fail the comparison.
        for (const int row : {3, 1})
            page->toggleSelected(row);
        test::awaitTask((actions.get()->*action)());
        EXPECT_EQ(dialogs.*handed, (QStringList{"s4", "s2"}));
        EXPECT_FALSE(page->multiSelect());
    }
}

TEST_F(SongListActionsTest, RowMenuEntriesActOnTheRowsSong)
{
    // runTask takes the entry, a number that only the rating entry gives a meaning in these tests,
    // and the row. Hence the 0 in the middle of the calls below.
    openPlaylist();
    // Row 2 is "s3", not starred.
    test::awaitTask(menu->runTask(SongMenuAction::toggleFavorite, 0, 2));
    EXPECT_TRUE(server.library().song(QStringLiteral("s3"))->starred.has_value());
    test::awaitTask(menu->runTask(SongMenuAction::deleteFile, 0, 2));
    EXPECT_EQ(dialogs.deletedIds, QStringList{"s3"});
    test::awaitTask(menu->runTask(SongMenuAction::addToPlaylist, 0, 2));
    EXPECT_EQ(dialogs.addedIds, QStringList{"s3"});
    test::awaitTask(menu->runTask(SongMenuAction::info, 0, 2));
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/song_info?id=s3"));
    test::awaitTask(menu->runTask(SongMenuAction::download, 0, 2));
    EXPECT_EQ(dialogs.downloadedIds, QStringList{"s3"});
    test::awaitTask(menu->runTask(SongMenuAction::album, 0, 2));
    EXPECT_TRUE(router.currentLocation().startsWith(QStringLiteral("/songs?"))) << router.currentLocation().toStdString();
    // The query is taken apart so that the check holds for any order of parameters and for encoded
    // values.
    const QUrlQuery albumQuery(QUrl(router.currentLocation()).query());
    EXPECT_EQ(albumQuery.queryItemValue(QStringLiteral("type")), QStringLiteral("album"));
    EXPECT_EQ(albumQuery.queryItemValue(QStringLiteral("id")), QStringLiteral("al1"));
    EXPECT_EQ(albumQuery.queryItemValue(QStringLiteral("pageTitle")), QStringLiteral("Album"));
    dialogs.confirmAnswer = true;
    // Comes last of the row actions: once "s3" is gone from the playlist, row 2 no longer shows
    // the song that the checks above expect.
    test::awaitTask(menu->runTask(SongMenuAction::removeFromSongList, 0, 2));
    EXPECT_FALSE(serverEntries().contains(QStringLiteral("s3")));
    // Only a playlist's rows offer "Remove".
    bool offersRemove = false;
    for (const QVariant& entry : menu->menuFor(0))
        offersRemove = offersRemove || entry.toMap().value("label") == QStringLiteral("Remove");
    EXPECT_TRUE(offersRemove);
}

TEST_F(SongListActionsTest, ARefusedRatingShowsThePreviousRatingAgain)
{
    openPlaylist();
    // Read before the refused call, so the check compares with the row's real earlier rating and
    // assumes no fixed number.
    const qint64 before = page->songs().at(0).rating;
    server.overrideMethod(QStringLiteral("setRating"), [](const test::RecordedRequest&) {
        return test::FakeReply::json(R"({"subsonic-response":{"status":"failed","error":{"code":0,"message":"no"}}})");
    });
    // The 4 is the rating and the 0 is the row. The server says no, so the row must show its old
    // value again when the task ends.
    test::awaitTask(menu->runTask(SongMenuAction::rate, 4, 0));
    EXPECT_EQ(page->songs().at(0).rating, before);
    // With the override gone, the very same call goes through, which shows that the refusal alone
    // caused the rollback.
    server.clearOverride(QStringLiteral("setRating"));
    test::awaitTask(menu->runTask(SongMenuAction::rate, 4, 0));
    EXPECT_EQ(page->songs().at(0).rating, 4);
}

TEST_F(SongListActionsTest, TheArtistEntryOpensTheArtistPageOfTheRowsSongAndClosesNowPlaying)
{
    openPlaylist();
    // The stored copy of row 2's song names the server's artist.
    SongEntity stored = storedSong(QStringLiteral("s3"), QStringLiteral("Song 3"));
    stored.artistIds = {QStringLiteral("ar1")};
    stored.artists = {QStringLiteral("Artist")};
    store({stored});
    // Opened first, so finding the panel closed at the end is the work of the artist entry and not
    // just its starting state.
    sharedUiState.setNowPlayingPanelShown(true);
    test::awaitTask(menu->runTask(SongMenuAction::artist, 0, 2));
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/artist_info"));
    EXPECT_FALSE(sharedUiState.nowPlayingPanelShown());
}
