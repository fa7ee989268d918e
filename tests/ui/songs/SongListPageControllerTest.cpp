/*
 * Tests the controller behind a song list page: locating a row, header and app bar state that
 * depends on scrolling, delayed search, renames, album rating and starring, and covers. Most tests
 * build a controller through controllerOf, which returns once the first load has ended, then call
 * it or publish an event on the bus and read its properties back. Direct mode takes albums from
 * the fake server, otherwise rows come from the test's database. The row location and playlist
 * cover rules are plain functions and are tested without the fixture.
 */
#include "ui/songs/SongListPageController.h"

#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "model/events/AppEvents.h"
#include "playback/queue/PlayQueue.h"
#include "library/covers/CoverRequests.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/songs/SongListLocate.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"
#include "FakeClock.h"

#include <QSignalSpy>

using namespace vantelo;

namespace {

class SongListPageControllerTest : public test::LibraryOpsFixture {
protected:
    test::TestSettings settings;

    SongListPageControllerTest() : LibraryOpsFixture(oneSongLibrary()) {}
    // The toast centre is one instance for the whole process, so toasts left by an earlier test
    // would spoil the counts here. Sort and transform settings start from their defaults for the
    // same reason.
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        settings.sections.sortType.set(SortTypeSettings{});
        settings.sections.transform.set(TransformSettings{});
        ToastCenter::instance().clear();
    }
    // Once its first page is in: the loads must end before the test's database does.
    std::unique_ptr<SongListPageController> controllerOf(const SongListPageInfo& info)
    {
        // The queue is looked up at each call and not copied, so a test may set it after the
        // controller is built. The callback captures the fixture, which the controller must
        // therefore not outlive.
        auto controller = std::make_unique<SongListPageController>(
            registry, database, settings.sections, info,
            [this]() -> const PlayQueue* { return queue ? &*queue : nullptr; }, bus);
        EXPECT_TRUE(test::waitUntil([&] { return !controller->songList().listLoading(); }));
        // Delivers what the load has left in the event queue, so that signal spies attached
        // afterwards do not count it.
        test::drainEvents();
        return controller;
    }
    std::optional<PlayQueue> queue;
};

// A play count of 0 is what makes a row unplayed for locateRow.
SongEntity rowOf(const QString& rowId, qint64 playCount)
{
    SongEntity song;
    song.rowId = rowId;
    song.playCount = playCount;
    return song;
}

// A queue of one song, which is also the current one. The id has the form "type=tag", such as
// "album=al1", and tells which list the queue was started from.
PlayQueue queueOf(const QString& id, const QString& currentRowId)
{
    QueueSong song;
    song.rowId = RowKey(currentRowId);
    return PlayQueue({song}, 0, {0}, id, PlayMode::all);
}

} // namespace

TEST(SongListLocate, SameListFindsTheCurrentSongOtherListsTheFirstUnplayed)
{
    // Rows b and d are unplayed, at 1 and 3, so "first unplayed" and "last row" give different
    // answers.
    const SongListPageInfo album{QStringLiteral("album"), QStringLiteral("al1")};
    const QList<SongEntity> rows{rowOf("a", 2), rowOf("b", 0), rowOf("c", 1), rowOf("d", 0)};
    const QList<SongEntity> played{rowOf("a", 2), rowOf("b", 1), rowOf("c", 1)};
    struct Case {
        const char* name;
        QList<SongEntity> rows;
        std::optional<PlayQueue> queue;
        std::optional<int> row;
    };
    // With the queue's own list the current song wins: "c" is row 2, and "zz", not among the rows,
    // falls back to the last row, 3. With another list or no queue the first row with play count 0
    // wins, here 1, or the last row when there is none. No rows give no answer at all.
    const Case cases[] = {
        {"current song of the same list", rows, queueOf("album=al1", "c"), 2},
        {"current song not loaded: the last row", rows, queueOf("album=al1", "zz"), 3},
        {"another list: the first unplayed", rows, queueOf("album=al2", "c"), 1},
        {"no queue: the first unplayed", rows, std::nullopt, 1},
        {"every song played: the last row", played, std::nullopt, 2},
        {"nothing loaded", {}, queueOf("album=al1", "c"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(locateRow(c.rows, album, c.queue ? &*c.queue : nullptr), c.row) << c.name;

    // A queue started from an artist's list carries an id its empty tag never equals.
    const SongListPageInfo artist{QStringLiteral("artist_song"), QStringLiteral("ar1")};
    // The id comes from the same page info, yet the result is row 1, the first unplayed, and not
    // row 2 where "c" stands: the queue counts as another list's.
    const PlayQueue untagged = queueOf(playQueueIdOf(artist), "c");
    EXPECT_EQ(locateRow(rows, artist, &untagged), 1);
}

TEST_F(SongListPageControllerTest, LocateIsOfferedOnAudioStationOnlyForTheQueuesOwnList)
{
    const SongListPageInfo album{QStringLiteral("album"), QStringLiteral("al1")};
    const PlayQueue own = queueOf("album=al1", "c");
    const PlayQueue other = queueOf("all_music", "c");
    // On the fixture's initial server type even a queue of another list gets the offer; only the
    // change to Audio Station below narrows it.
    EXPECT_TRUE(offersLocate(album, &other, records.config.get()));
    records.config->serverType = MusicServerType::audioStation;
    EXPECT_FALSE(offersLocate(album, &other, records.config.get()));
    EXPECT_TRUE(offersLocate(album, &own, records.config.get()));
    // Without a server configuration there is no offer, whatever the queue.
    EXPECT_FALSE(offersLocate(album, &other, nullptr));
}

TEST_F(SongListPageControllerTest, TheHeaderCountsAsScrolledAwayFrom152On)
{
    auto controller = controllerOf(SongListPageInfo{QStringLiteral("all_music")});
    QSignalSpy changed(controller.get(), &SongListPageController::changed);
    // The limit itself counts as past: 151.9 is not, 152.0 is. The step from 152 to 400 stays on
    // the same side, which leaves two crossings among the four offsets and so two change signals.
    const std::pair<double, bool> steps[] = {{151.9, false}, {152.0, true}, {400.0, true}, {151.9, false}};
    for (const auto& [offset, past] : steps) {
        controller->setScrollOffset(offset);
        EXPECT_EQ(controller->scrolledPastHeader(), past) << offset;
    }
    EXPECT_EQ(changed.count(), 2);
}

// Until the header has scrolled away the app bar names the kind of page;
// then the list's own title.
TEST_F(SongListPageControllerTest, TheAppBarTitleIsTheListsOwnOnceTheHeaderHasScrolledAway)
{
    struct Case {
        const char* type;
        const char* before;
    };
    // Only the folder page has a name of its own; the other types here, even an album or all
    // music, share "Playlist".
    const Case cases[] = {{"folder", "Folders"},    {"album", "Playlist"}, {"song_list", "Playlist"},
                          {"all_music", "Playlist"}, {"genre", "Playlist"}};
    for (const Case& c : cases) {
        auto controller = controllerOf(
            SongListPageInfo{QString::fromLatin1(c.type), QStringLiteral("id1"), QStringLiteral("Own title")});
        EXPECT_EQ(controller->appBarTitle(), QString::fromLatin1(c.before)) << c.type;
        controller->setScrollOffset(152.0);
        EXPECT_EQ(controller->appBarTitle(), QStringLiteral("Own title")) << c.type;
        // Scrolling back under the limit restores the first title, so the switch is not a one-time
        // one.
        controller->setScrollOffset(10.0);
        EXPECT_EQ(controller->appBarTitle(), QString::fromLatin1(c.before)) << c.type;
    }
}

TEST_F(SongListPageControllerTest, APlaylistPageFollowsOnlyItsOwnPlaylistsRename)
{
    auto controller = controllerOf(SongListPageInfo{QStringLiteral("song_list"), QStringLiteral("p1"),
                                                    QStringLiteral("Old")});
    Playlist other;
    other.itemId = QStringLiteral("p2");
    other.name = QStringLiteral("Elsewhere");
    bus.publishEvent(PlaylistChangedEvent{other});
    // The event must have been delivered before the title is read, or an unchanged title would
    // prove nothing.
    test::drainEvents();
    EXPECT_EQ(controller->pageTitle(), QStringLiteral("Old"));
    // Copied from the other playlist and given the page's id, so a match on the id is what lets
    // this rename through.
    Playlist own = other;
    own.itemId = QStringLiteral("p1");
    own.name = QStringLiteral("New");
    bus.publishEvent(PlaylistChangedEvent{own});
    test::drainEvents();
    EXPECT_EQ(controller->pageTitle(), QStringLiteral("New"));
}

TEST_F(SongListPageControllerTest, ThreeQuickKeystrokesGiveOneSearch)
{
    store({storedSong(QStringLiteral("x1"), QStringLiteral("Blue")), storedSong(QStringLiteral("x2"), QStringLiteral("Red"))});
    // Installed before the controller is built, so that the search delay runs on this clock from
    // the start.
    test::ScopedFakeClock clock;
    auto controller = controllerOf(SongListPageInfo{QStringLiteral("all_music")});
    SongListPageBase& list = controller->songList();
    ASSERT_EQ(list.rowCount(), 2);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    // The keystrokes fall at 0, 200 and 400 ms, and the loop ends at 600 ms. A delay counted from
    // the first one would have run out at 500 ms, so the missing reset shows that each keystroke
    // starts the wait again.
    for (const QString& text : {QStringLiteral("B"), QStringLiteral("Bl"), QStringLiteral("Blu")}) {
        controller->setSearchText(text);
        clock->advance(std::chrono::milliseconds(200));
    }
    // This reaches 899 ms, one short of the 500 ms of quiet after the last keystroke at 400 ms.
    // The next advance completes them, and the single search is for "Blu", which only "Blue"
    // matches.
    clock->advance(std::chrono::milliseconds(299));
    test::drainEvents();
    EXPECT_EQ(resets.count(), 0);
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test::waitUntil([&] { return resets.count() == 1 && !list.listLoading(); }));
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.songs().first().title, QStringLiteral("Blue"));
}

TEST_F(SongListPageControllerTest, ARefusedAlbumRatingPutsThePreviousBackWithOneToast)
{
    setDirectMode(true);
    auto controller = controllerOf(SongListPageInfo{QStringLiteral("album"), QStringLiteral("al1"),
                                                    QStringLiteral("First")});
    // The album record may arrive after the rows, and controllerOf waits only for the rows.
    ASSERT_TRUE(test::waitUntil([&] { return controller->hasAlbum(); }));
    EXPECT_EQ(controller->albumRating(), 0.0);

    // The server refuses a rating beyond 5.
    QList<double> shown;
    // Notes the rating at each change signal. The refused 7 must turn up among them, which shows
    // that the new rating is displayed before the server answers and taken back afterwards.
    QObject::connect(controller.get(), &SongListPageController::changed,
                     [&] { shown << controller->albumRating(); });
    test::awaitTask(controller->toggleListFavorite(7));
    EXPECT_EQ(controller->albumRating(), 0.0);
    EXPECT_FALSE(controller->busy());
    EXPECT_TRUE(shown.contains(7.0));
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_EQ(toasts().first().first, ToastKind::error);

    int announced = 0;
    QObject context;
    // Only events that carry an album are counted; the accepted rating must announce exactly one.
    bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(
        &context, [&](const LibraryItemsUpdatedEvent& event) { announced += event.album ? 1 : 0; });
    test::awaitTask(controller->toggleListFavorite(4));
    test::drainEvents();
    EXPECT_EQ(controller->albumRating(), 4.0);
    EXPECT_FALSE(controller->busy());
    // Still the single toast of the refusal: an accepted rating without a success text adds none.
    EXPECT_EQ(toasts().size(), 1);
    EXPECT_EQ(announced, 1);
}

// A refused star leaves the album unstarred, with one error toast.
TEST_F(SongListPageControllerTest, ARefusedAlbumStarKeepsTheAlbumUnstarredWithOneToast)
{
    setDirectMode(true);
    auto controller = controllerOf(SongListPageInfo{QStringLiteral("album"), QStringLiteral("al1"),
                                                    QStringLiteral("First")});
    ASSERT_TRUE(test::waitUntil([&] { return controller->hasAlbum(); }));
    ASSERT_FALSE(controller->albumStarred());
    // Makes the fake server fail the star call, while the album itself has already loaded.
    server.quirks().missingMethods = {QStringLiteral("star")};
    test::awaitTask(controller->toggleListFavorite(0, true, QStringLiteral("Added to favorites successfully"),
                                                   QStringLiteral("Operation failed")));
    EXPECT_FALSE(controller->albumStarred());
    EXPECT_FALSE(controller->busy());
    // One error toast: the server's reason, told where the call failed.
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_EQ(toasts().first().first, ToastKind::error);

    server.quirks().missingMethods.clear();
    // The same call succeeds once the method is back, which ties the earlier failure to the server
    // alone.
    test::awaitTask(controller->toggleListFavorite(0, true, QStringLiteral("Added to favorites successfully"),
                                                   QStringLiteral("Operation failed")));
    EXPECT_TRUE(controller->albumStarred());
    // The refusal's toast keeps position 0, so the success is at 1. If it were missing, value(1)
    // would give a default pair and fail the comparison instead of reading past the end.
    EXPECT_EQ(toasts().value(1), (std::pair<ToastKind, QString>{ToastKind::success,
                                                                QStringLiteral("Added to favorites successfully")}));
}

TEST_F(SongListPageControllerTest, TheHeaderShowsTheItemsCoverElseTheFirstSongsAndTheAlbumArtists)
{
    setDirectMode(true);
    auto album = controllerOf(SongListPageInfo{QStringLiteral("album"), QStringLiteral("al1"), QStringLiteral("First")});
    ASSERT_TRUE(test::waitUntil([&] { return album->hasAlbum(); }));
    EXPECT_TRUE(album->headerShown());
    EXPECT_EQ(album->headerArtists(), QStringLiteral("Band"));
    // The header hands its cover over as a variant; converting it back gives the request, and a
    // variant that holds none gives an empty optional.
    const std::optional<CoverRequest> albumCover = coverFromVariant(album->headerCover());
    ASSERT_TRUE(albumCover.has_value());
    EXPECT_EQ(albumCover->type, CoverType::album);
    EXPECT_EQ(albumCover->id, QStringLiteral("al1"));

    // A stored album page whose album record is not stored: the first song's cover, no artists line.
    setDirectMode(false);
    const SongEntity song = storedSong(QStringLiteral("x1"), QStringLiteral("Blue"));
    store({song});
    // Opened on the song's own album id, so the list finds its one row although no album was
    // stored.
    auto stored = controllerOf(SongListPageInfo{QStringLiteral("album"), song.albumId, song.album});
    ASSERT_EQ(stored->songList().rowCount(), 1);
    EXPECT_FALSE(stored->hasAlbum());
    EXPECT_EQ(stored->headerArtists(), QString());
    const std::optional<CoverRequest> songCover = coverFromVariant(stored->headerCover());
    ASSERT_TRUE(songCover.has_value());
    // Compared by key text with the request made for the first row itself, so the expected cover
    // is not spelled out here.
    EXPECT_EQ(coverKeyText(*songCover), coverKeyText(songCoverRequestOf(stored->songList().songs().first(), registry)));

    auto all = controllerOf(SongListPageInfo{QStringLiteral("all_music")});
    EXPECT_FALSE(all->headerShown());
    EXPECT_FALSE(all->headerCover().isValid());
}

TEST(PlaylistCover, OnlyAPlaylistWithACoverReferenceHasOne)
{
    Playlist playlist;
    playlist.itemId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Mix");
    // A reference never set and one set to a null string both mean no cover.
    EXPECT_FALSE(coverOf(playlist).has_value());
    playlist.coverArtId = QString();
    EXPECT_FALSE(coverOf(playlist).has_value());
    playlist.coverArtId = QStringLiteral("pl-p1");
    const std::optional<CoverRequest> cover = coverOf(playlist);
    ASSERT_TRUE(cover.has_value());
    EXPECT_EQ(cover->type, CoverType::playlist);
    // The request's id is the playlist's item id; the cover reference travels beside it in its own
    // field and does not replace it.
    EXPECT_EQ(cover->id, QStringLiteral("p1"));
    EXPECT_EQ(cover->coverArtId, QStringLiteral("pl-p1"));
}
