/*
 * Runs the ServerSyncRunner against an in-process fake library and checks what ends up in the
 * database, what was asked of the server, which task events were sent and what was logged. A run
 * lists songs, then albums, then artists in pages of 500, fetched in pairs, and stores them while
 * later pages are asked. Rows that the server no longer lists are swept only after a complete
 * listing. Most tests follow one pattern: fill the library, synchronise, change or break
 * something, synchronise again. Tests that need an exact moment act from library.onRequest, which
 * is called for each request the fake receives.
 */
#include "store/db/AlbumQueries.h"
#include "store/db/AlbumRows.h"
#include "store/db/ArtistQueries.h"
#include "store/db/SongQueries.h"
#include "store/sync/LibrarySyncWrites.h"
#include "store/sync/SyncProgressLabels.h"

#include "FakeClock.h"
#include "SyncFixture.h"
#include "tests/store/support/KeptSongCounts.h"

#include <QSemaphore>
#include <QTimer>

using namespace vantelo;

namespace {

class LibrarySync : public test::SyncFixture {
protected:
    // The database's own key for a song of this server, under which its local state is kept. It is
    // empty when the song is not stored, so callers check it before saving under it.
    QString rowKeyOf(const QString& itemId)
    {
        const auto song = test::awaitTask(SongQueries(database).querySongByServerItemId(server->id(), itemId));
        return song ? song->rowId : QString();
    }
    // The printed form of the event expected for a pass that has reached `count`, ready to compare
    // with the recorded `events`. The label comes from the same function the runner's labels do,
    // so the tests do not depend on its wording.
    QString addTask(BackgroundTaskType type, qint64 count)
    {
        return printed(BackgroundTaskEvent(AddBackgroundTaskEvent{syncPassTask(type, syncProgressLabel(type, count))}));
    }
    static QString removeTask(BackgroundTaskType type)
    {
        return printed(BackgroundTaskEvent(RemoveBackgroundTaskEvent{type}));
    }
    // The task kinds the events leave in a task list.
    QStringList listedTasks() const
    {
        // The pattern begins at "ype" so that it matches a field called type as well as one whose
        // name ends in Type.
        static const QRegularExpression kind(QStringLiteral("ype: BackgroundTaskType\\.(\\w+)"));
        QStringList listed;
        for (const QString& event : events) {
            const QString type = kind.match(event).captured(1);
            // Replays the events as the task list would take them: an entry of the same kind goes
            // first, and only an add event puts it back. Add, add, remove of one kind therefore
            // leaves nothing.
            listed.removeAll(type);
            if (event.startsWith(QStringLiteral("AddBackgroundTaskEvent")))
                listed.append(type);
        }
        return listed;
    }
    // The songs stored now, read on a connection of the test's own (the run
    // holds the database thread's connection while it waits for a page).
    qint64 peekSongCount()
    {
        // Stays -1 when the file cannot be opened or the query fails, which no expectation
        // mistakes for an empty table.
        qint64 songs = -1;
        {
            // The handle and the query live in a block of their own because Qt wants both gone
            // before removeDatabase is called; otherwise it warns that the connection is still in
            // use.
            QSqlDatabase peek = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            peek.setDatabaseName(QDir(dirs.root()).filePath(QStringLiteral("library.db")));
            if (peek.open()) {
                QSqlQuery query(QStringLiteral("select count(*) from song"), peek);
                if (query.next())
                    songs = query.value(0).toLongLong();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return songs;
    }
    // Runs a synchronisation while advancing `clock` whenever the run waits
    // on it; whether the run ended.
    bool syncOnFakeClock(test::FakeClock& clock, bool force)
    {
        // The lambda refers to `ended` and to the caller's arguments, and the coroutine reads them
        // through the lambda object. Both therefore stay alive in this function for as long as the
        // run is being driven.
        bool ended = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await runner.startServerDataSync(sink(), force, nullptr);
            ended = true;
        };
        QCoro::Task<> running = run();
        // Writing a pair of pages takes real time on the database thread; a
        // loaded machine must not end the wait before it does.
        constexpr int kWriteDeadlineMs = 60000;
        // Each round waits until the run has ended or something sleeps on the fake clock, then
        // moves the time by 5 ms; a page delay of 10 ms takes two rounds. If neither happens
        // within the deadline the loop stops and the function returns false.
        while (test::waitUntil([&] { return ended || clock.pendingCount() > 0; }, kWriteDeadlineMs) && !ended)
            clock.advance(std::chrono::milliseconds(5));
        return ended;
    }
    // Stores a song of this server that no run wrote ("s99999").
    void storeUnsyncedSong(const QString& serverId)
    {
        // Written straight into the database with the server id and section that synchronised rows
        // carry, so a sweep would take it. Whether it is still there tells a test if a sweep
        // happened.
        Song song = test::fakeSong(99999);
        song.serverType = QStringLiteral("subsonic");
        song.serverId = serverId;
        song.sectionId = QStringLiteral("default");
        test::awaitTask(LibrarySyncWrites(database).saveSyncedSongs({buildSongFromRecord(song)}));
    }
    // Stores an album and an artist of this server that no run wrote.
    void storeUnsyncedAlbumAndArtist(const QString& serverId)
    {
        // The album "al9999" and the artist "ar9999" lie far above the numbers the tests generate,
        // so they never meet a listed record.
        Album album = test::fakeAlbum(9999);
        album.serverType = QStringLiteral("subsonic");
        album.serverId = serverId;
        album.sectionId = QStringLiteral("default");
        test::awaitTask(AlbumQueries(database).saveAlbums({buildAlbumEntity(album)}));
        Artist artist = test::fakeArtist(9999);
        artist.serverType = QStringLiteral("subsonic");
        artist.serverId = serverId;
        artist.sectionId = QStringLiteral("default");
        test::awaitTask(ArtistQueries(database).saveArtists({buildArtistEntity(artist)}));
    }
};

} // namespace

TEST_F(LibrarySync, AFirstRunCopiesTheLibraryAndMarksAlbumsAndArtistsWithItsId)
{
    fillLibrary(1100);
    sync();

    // 1100 songs fill pages 1 and 2, and 100 of them go on page 3. Page 4 is asked with page 3, as
    // its pair, and comes back empty.
    EXPECT_EQ(count("song"), 1100);
    EXPECT_EQ(count("local_song"), 1100) << "every song gets its local state row";
    EXPECT_EQ(column(test::keptSongCountLines()).join(u' '), server->id() + "/default=1100");
    EXPECT_EQ(column("select item_id from album order by item_id"), (QStringList{"al0", "al1", "al2"}));
    EXPECT_EQ(column("select item_id from artist order by item_id"), (QStringList{"ar0", "ar1"}));
    // Both tables together must show one single id, of 10 characters: the album pass and the
    // artist pass of a run mark their rows alike.
    const QStringList runIds = column("select distinct sync_id from album union select distinct sync_id from artist");
    ASSERT_EQ(runIds.size(), 1);
    EXPECT_EQ(runIds.first().size(), 10);
    EXPECT_EQ(requestsOf("getSongs"), (QStringList{"getSongs 1 recentAdd asc", "getSongs 2 recentAdd asc",
                                                   "getSongs 3 recentAdd asc", "getSongs 4 recentAdd asc"}));
    EXPECT_EQ(requestsOf("getAlbums"), (QStringList{"getAlbums 1 recentAdd asc", "getAlbums 2 recentAdd asc"}));

    using T = BackgroundTaskType;
    // The labels count by whole pairs, 1000 songs each, and not by rows stored: after the second
    // pair the label says 2000 although the library has 1100 songs. The loadingData entry encloses
    // the three passes and goes last.
    EXPECT_EQ(events, (QStringList{printed(BackgroundTaskEvent(AddBackgroundTaskEvent{dataSyncTask()})),
                                   addTask(T::loadingSong, 0), addTask(T::loadingSong, 1000),
                                   addTask(T::loadingSong, 2000), removeTask(T::loadingSong),
                                   addTask(T::loadingAlbum, 0), addTask(T::loadingAlbum, 1000),
                                   removeTask(T::loadingAlbum), addTask(T::loadingArtist, 0),
                                   removeTask(T::loadingArtist), removeTask(T::loadingData)}));
    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("服务器歌曲数量：1100，本地歌曲数量：0")));
    EXPECT_TRUE(text.contains(QStringLiteral("服务器数据同步完成")));
    EXPECT_TRUE(text.contains(QStringLiteral("同步任务完成")));
    // The run leaves neither its id nor its registration behind, so the next start is not refused.
    EXPECT_FALSE(runner.syncId());
    EXPECT_FALSE(runner.isSyncRunning(server->id()));
}

// The songs of one directory come on both pages of a pair and on later
// pairs: the directory's folders are stored once, and every song lies in the
// folder of its own path.
TEST_F(LibrarySync, EachFolderIsStoredOnceAndHoldsTheSongsOfItsPath)
{
    fillLibrary(2100);
    sync();

    // Ten folders: the root, /Music, two artists and three albums under each. A folder stored once
    // per page or per pair would appear more often.
    EXPECT_EQ(column("select folder_path from folder order by folder_path"),
              (QStringList{"/", "/Music", "/Music/Artist 0", "/Music/Artist 0/Album 0", "/Music/Artist 0/Album 1",
                           "/Music/Artist 0/Album 2", "/Music/Artist 1", "/Music/Artist 1/Album 0",
                           "/Music/Artist 1/Album 1", "/Music/Artist 1/Album 2"}));
    // The first condition puts the song somewhere under the folder, the second directly in it.
    // s.path has no leading slash, so for the folder "/Music" (6 characters) the rest of
    // "Music/a.flac" starts at position 7, after the slash, and must hold no further slash.
    EXPECT_EQ(count("song s join folder f on f._id = s.folder_id "
                    "where '/' || s.path like f.folder_path || '/%' "
                    "and instr(substr(s.path, length(f.folder_path) + 1), '/') = 0"),
              2100);
}

TEST_F(LibrarySync, AnUnforcedRunWithNothingNewLeavesTheCopyAlone)
{
    fillLibrary(30);
    sync();
    library.requests.clear();
    // An album and an artist disappear from the server, but the song count stays at 30 on both
    // sides. The run stops after the status request, so the copy keeps all 3 albums and 2 artists.
    library.albums.removeLast();
    library.artists.removeLast();
    sync();

    EXPECT_EQ(library.requests, QStringList{"getServerStatus 0"});
    EXPECT_EQ(count("album"), 3);
    EXPECT_EQ(count("artist"), 2);
    EXPECT_TRUE(log.text().contains(QStringLiteral("服务端歌曲数量少于本地歌曲数量，无需同步")));
}

TEST_F(LibrarySync, AnIncrementalRunReadsOnlyFromTheFirstNewSongOn)
{
    fillLibrary(1100);
    sync();
    library.requests.clear();
    // A change to an old song shows which pages are read: s0 is on page 1, which this run must not
    // ask for.
    library.songs[0].title = QStringLiteral("Renamed on the server");
    for (int n = 1100; n < 1130; ++n)
        library.addNumberedSong(n);
    // The count the record remembers from before does not hide the new songs.
    MusicServerInfo remembered;
    // The remembered count equals the local one, 1100. Had the run compared with it instead of
    // asking the server again, it would have found nothing to do.
    remembered.scanStatus = ScanStatus{false, 1100, 0, std::nullopt};
    server->info = remembered;
    sync();

    // The 1100 stored songs fill pages 1 and 2 and part of page 3, so the first new song, s1100,
    // is on page 3. Listing oldest first is what keeps new songs at the end.
    EXPECT_EQ(requestsOf("getSongs"), (QStringList{"getSongs 3 recentAdd asc", "getSongs 4 recentAdd asc"}));
    EXPECT_EQ(count("song"), 1130);
    EXPECT_EQ(column("select title from song where item_id = 's0'"), QStringList{"Song 0000"})
        << "the pages of songs already stored are not read again";
    EXPECT_EQ(column("select title from song where item_id = 's1129'"), QStringList{"Song 1129"});

    library.requests.clear();
    sync();
    EXPECT_TRUE(requestsOf("getSongs").isEmpty()) << "the copy has caught up";
}

TEST_F(LibrarySync, LocalStateSurvivesAnyResync)
{
    fillLibrary(10);
    sync();
    LocalSong state;
    // The state is saved under the row id, so it can be found after a forced run only if the song
    // keeps its row id when its row is written again.
    state.rowId = rowKeyOf(QStringLiteral("s3"));
    ASSERT_FALSE(state.rowId.isEmpty());
    state.cachedFilePath = QStringLiteral("/cache/s3.flac");
    state.savedLyrics = QStringLiteral("[00:01.00]la");
    state.lyricOffset = 250;
    state.lastQueueOrder = 4;
    state.lastPlayProgress = 42000;
    SongQueries songs(database);
    test::awaitTask(songs.saveLocalSong(state));

    sync(true);
    EXPECT_EQ(test::awaitTask(songs.queryLocalSongById(state.rowId)), state);

    // The same is checked for an incremental run, which also gives the two new songs local rows:
    // 12 in all.
    library.addNumberedSong(10);
    library.addNumberedSong(11);
    sync();
    EXPECT_EQ(count("song"), 12);
    EXPECT_EQ(test::awaitTask(songs.queryLocalSongById(state.rowId)), state);
    EXPECT_EQ(count("local_song"), 12);
}

TEST_F(LibrarySync, AForcedRunStartsOverFromPageOne)
{
    fillLibrary(20);
    // Two rows with the same item id, s500, one of this server and one of another. The server
    // lists only s0 to s19, so both are unknown to it.
    Song gone = test::fakeSong(500);
    gone.serverType = QStringLiteral("subsonic");
    gone.serverId = server->id();
    gone.sectionId = QStringLiteral("default");
    Song otherServer = gone;
    otherServer.serverId = QStringLiteral("other");
    LibrarySyncWrites writes(database);
    test::awaitTask(writes.saveSyncedSongs({buildSongFromRecord(gone), buildSongFromRecord(otherServer)}));
    sync();
    // 20 listed songs plus the two rows stored by hand. The unforced run sweeps no songs.
    ASSERT_EQ(count("song"), 22) << "an unforced run keeps what it does not list";

    library.requests.clear();
    sync(true);
    EXPECT_EQ(requestsOf("getSongs").value(0), QStringLiteral("getSongs 1 recentAdd asc"));
    EXPECT_EQ(column("select item_id from song where item_id = 's500' order by server_id"), QStringList{"s500"});
    EXPECT_EQ(column("select server_id from song where item_id = 's500'"), QStringList{"other"});
    // The 20 listed songs and the other server's s500. The sweep after the forced run took this
    // server's row and matched on the server, not on the item id alone.
    EXPECT_EQ(count("song"), 21);
    EXPECT_TRUE(column("select _id from folder where folder_path like '%Album 2'").size() >= 1);
}

TEST_F(LibrarySync, AForcedRunRemovesExactlyTheSongsTheServerDroppedAndTheirEmptyFolders)
{
    fillLibrary(30);
    sync();
    LocalSong state;
    // s5 gets local state before its album is dropped from the server, so the row kept for it can
    // be looked up after the song itself is gone.
    state.rowId = rowKeyOf(QStringLiteral("s5"));
    state.cachedFilePath = QStringLiteral("/cache/s5.flac");
    test::awaitTask(SongQueries(database).saveLocalSong(state));
    // The same song stored for another server, with the same path. It gives that server folders of
    // its own, which the sweep of this server's empty folders must not touch.
    Song otherServer = test::songRecord(library, library.songs[5]);
    otherServer.serverType = QStringLiteral("subsonic");
    otherServer.serverId = QStringLiteral("other");
    otherServer.sectionId = QStringLiteral("default");
    test::awaitTask(LibrarySyncWrites(database).saveSyncedSongs({buildSongFromRecord(otherServer)}));
    // Every song of album 2 goes, and with them the folders that held only them.
    library.songs.removeIf([](const test::FakeSubsonicSong& song) { return song.albumId == QStringLiteral("al2"); });
    // One new song among the removals, so the run has to add and to sweep at once.
    library.addNumberedSong(30);
    sync(true);

    QStringList expected;
    for (const test::FakeSubsonicSong& song : library.songs)
        expected << song.id;
    expected.sort();
    EXPECT_EQ(column("select item_id from song where server_id = '" + server->id() + "' order by item_id"), expected);
    EXPECT_EQ(count("song where server_id = 'other'"), 1);
    // The song counts are kept apart from the songs; after a sweep they must equal a fresh count
    // of the rows.
    EXPECT_EQ(column(test::keptSongCountLines()).join(u' '), column(test::countedSongLines()).join(u' '));
    EXPECT_EQ(test::awaitTask(SongQueries(database).queryLocalSongById(state.rowId)), state)
        << "local state is never swept";
    EXPECT_EQ(count("folder where folder_path like '%/Album 2'"), 1) << "the other server's folder stays";
    // Album 1 still has songs under both artists of this server. /Music counts twice because each
    // server has its own folder row.
    EXPECT_EQ(count("folder where folder_path like '%/Album 1'"), 2);
    EXPECT_EQ(count("folder where folder_path = '/Music'"), 2);
}

// A way to stop a forced run before its listing ends. `cut` is called after the first, complete
// run and may break the library or cancel through the runner.
struct CutForcedRun {
    const char* name;
    bool legacyAuth;
    std::function<void(test::FakeLibrary&, ServerSyncRunner&, const QString& serverId)> cut;
};

// Each case starts from a complete copy of 1100 songs, so a song lost to the interrupted run shows
// up in the count.
class CutForcedRunKeepsTheLibrary : public LibrarySync, public ::testing::WithParamInterface<CutForcedRun> {};

// A forced run that never reaches the end of its listing neither empties the
// library while it runs nor afterwards: every song stored before stays.
TEST_P(CutForcedRunKeepsTheLibrary, EverySongStaysBrowsable)
{
    records.credentials().useLegacyAuth = GetParam().legacyAuth;
    fillLibrary(1100);
    sync();
    ASSERT_EQ(count("song"), 1100);
    qint64 songsWhileListing = -1;
    library.onRequest = [&](const QString& operation, int page) {
        // Taken once, at the first page 1 that is asked. At that moment a run that cleared the
        // table before listing would show 0 songs.
        if (songsWhileListing < 0 && (operation == QStringLiteral("getSongs") || operation == QStringLiteral("getAlbumSongs"))
            && page == 1) {
            songsWhileListing = peekSongCount();
        }
    };
    // The server now has 1099 songs and the copy 1100. A sweep made in spite of the cut would take
    // the dropped song and show in the count below.
    library.songs.removeLast();
    GetParam().cut(library, runner, server->id());
    sync(true);

    EXPECT_EQ(songsWhileListing, 1100) << "the library stays visible while the run lists";
    EXPECT_EQ(count("song"), 1100);
    EXPECT_EQ(column(test::keptSongCountLines()).join(u' '), server->id() + "/default=1100");
    EXPECT_EQ(count("folder where parent_id is null"), 1);
    // The log holds the text of both runs, so a count of 1 belongs to the first.
    EXPECT_EQ(log.text().count(QStringLiteral("同步任务完成")), 1) << "only the first run completed";
}

INSTANTIATE_TEST_SUITE_P(
    LibrarySync, CutForcedRunKeepsTheLibrary,
    ::testing::Values(
        CutForcedRun{"SongPageFails", false,
                     [](test::FakeLibrary& l, ServerSyncRunner&, const QString&) {
                         // Pages 1 and 2 are delivered before the failure, so the run has already
                         // written rows again when it ends.
                         l.failingPage[QStringLiteral("getSongs")] = 3;
                     }},
        CutForcedRun{"CancelledAfterTheFirstPages", false,
                     [](test::FakeLibrary& l, ServerSyncRunner& runner, const QString& id) {
                         // The test's own hook, which peeks at the stored songs, is already
                         // installed. It is kept and called first; replacing it would leave
                         // songsWhileListing at -1.
                         auto previous = l.onRequest;
                         l.onRequest = [previous, &runner, id](const QString& operation, int page) {
                             previous(operation, page);
                             if (operation == QStringLiteral("getSongs") && page == 2)
                                 runner.cancelServerDataSync(id);
                         };
                     }},
        CutForcedRun{"AlbumSongsFail", true,
                     [](test::FakeLibrary& l, ServerSyncRunner&, const QString&) {
                         l.failingPage[QStringLiteral("getSongs")] = 1;
                         auto previous = l.onRequest;
                         l.onRequest = [previous, &l](const QString& operation, int page) {
                             previous(operation, page);
                             if (operation == QStringLiteral("getAlbumSongs") && l.requests.filter(QStringLiteral("getAlbumSongs")).size() == 2)
                                 throw std::runtime_error("connection reset");
                         };
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibrarySync, TheSweepDropsWhatTheServerNoLongerListsOfThisServerOnly)
{
    // The copy has no songs yet, so the unforced run goes through all passes. Both servers hold an
    // album and an artist that no listing names, and only this server's may go.
    fillLibrary(30);
    storeUnsyncedAlbumAndArtist(server->id());
    storeUnsyncedAlbumAndArtist(QStringLiteral("other"));
    library.albums.removeAt(1);
    library.artists.removeAt(0);
    sync();

    EXPECT_EQ(column("select item_id || '@' || server_id from album where server_id = '" + server->id()
                     + "' order by item_id"),
              (QStringList{"al0@" + server->id(), "al2@" + server->id()}));
    // ar0 was taken off the server before the run and was never stored; ar9999 was stored and is
    // swept.
    EXPECT_EQ(column("select item_id from artist where server_id = '" + server->id() + "'"), QStringList{"ar1"});
    EXPECT_EQ(column("select item_id from album where server_id = 'other'"), QStringList{"al9999"});
    EXPECT_EQ(column("select item_id from artist where server_id = 'other'"), QStringList{"ar9999"});
}

// A defect of the listing and what it should lead to: whether the run as a whole fails, and for
// which of the two listings the sweep must be left out.
struct CutListing {
    const char* name;
    std::function<void(test::FakeLibrary&)> quirk;
    bool runFails;
    bool albumListingCut;
    bool artistListingCut;
};

class IncompleteListing : public LibrarySync, public ::testing::WithParamInterface<CutListing> {};

TEST_P(IncompleteListing, SweepsNothing)
{
    // 600 artists need two pages of 500, which the case that fails on artist page 2 depends on.
    // The three albums fit on one.
    fillLibrary(600, 3, 600);
    storeUnsyncedAlbumAndArtist(server->id());
    GetParam().quirk(library);
    sync(true);

    // The unsynced row serves as the probe: still there when its listing was cut, gone when the
    // listing was complete.
    EXPECT_EQ(count("album where item_id = 'al9999'"), GetParam().albumListingCut ? 1 : 0);
    EXPECT_EQ(count("artist where item_id = 'ar9999'"), GetParam().artistListingCut ? 1 : 0);
    // A bound and not an exact number: it is there to catch a listing that keeps asking because
    // pages repeat or the announced total is never reached.
    EXPECT_LT(library.requests.size(), 20) << "the listing ends";
    const QString text = log.text();
    EXPECT_EQ(text.contains(QStringLiteral("同步任务失败：")), GetParam().runFails);
    EXPECT_EQ(text.contains(QStringLiteral("同步任务完成")), !GetParam().runFails);
    EXPECT_FALSE(runner.syncId());
    EXPECT_EQ(events.last(), printed(BackgroundTaskEvent(RemoveBackgroundTaskEvent{BackgroundTaskType::loadingData})));
    EXPECT_TRUE(listedTasks().isEmpty()) << "every task a run lists leaves the list again";
}

// The two failures are treated differently: a failing album page leaves the run completed but
// without an album sweep, while the artist sweep still happens. A failing artist page fails the
// run, after the albums were swept. Repeated pages and a total announced 1000 too high cut both
// listings without failing the run.
INSTANTIATE_TEST_SUITE_P(
    LibrarySync, IncompleteListing,
    ::testing::Values(
        CutListing{"AlbumPageFails", [](test::FakeLibrary& l) { l.failingPage[QStringLiteral("getAlbums")] = 1; },
                   false, true, false},
        CutListing{"ArtistPageFails", [](test::FakeLibrary& l) { l.failingPage[QStringLiteral("getArtists")] = 2; },
                   true, false, true},
        CutListing{"PagesRepeatPastALimit", [](test::FakeLibrary& l) { l.repeatPagesAfter = 1; }, false, true, true},
        CutListing{"ShortPageBeforeTheTotal", [](test::FakeLibrary& l) { l.announcedTotalExtra = 1000; }, false, true,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibrarySync, AnUnreadableSongCostsOnlyItself)
{
    fillLibrary(1200);
    // s7 is on page 1 and s640 on page 2, so each of these pages yields 499 songs. Were a page
    // below 500 taken as the last one, the run would never reach pages 3 and 4.
    library.unreadableSongs = {QStringLiteral("s7"), QStringLiteral("s640")};
    sync();
    EXPECT_EQ(count("song"), 1198);
    EXPECT_EQ(requestsOf("getSongs").size(), 4) << "the listing goes on past the pages with unreadable songs";
    EXPECT_FALSE(log.text().contains(QStringLiteral("歌曲列表未完整读取")));
}

TEST_F(LibrarySync, ARepeatingSongListingEndsWithoutLooping)
{
    fillLibrary(1600);
    // Without a total and with the pages after the second repeating, the listing has no end of its
    // own. The pair 3 and 4 brings nothing new, and the run stops there with the 1000 songs of the
    // first pair and logs that the list is incomplete.
    library.announcesTotal = false;
    library.repeatPagesAfter = 2;
    sync();
    EXPECT_EQ(requestsOf("getSongs").size(), 4);
    EXPECT_EQ(count("song"), 1000);
    EXPECT_TRUE(log.text().contains(QStringLiteral("歌曲列表未完整读取：")));
}

struct UnknownCount {
    const char* name;
    std::function<void(test::FakeLibrary&)> quirk;
};

// The server has 41 songs and the copy 40, but the run cannot learn the first number. It must then
// read from page 1 instead of guessing a start page or assuming that nothing changed.
class UnknownSongCount : public LibrarySync, public ::testing::WithParamInterface<UnknownCount> {};

TEST_P(UnknownSongCount, ListsTheLibraryInFull)
{
    fillLibrary(40);
    sync();
    library.requests.clear();
    library.addNumberedSong(40);
    GetParam().quirk(library);
    sync();

    EXPECT_EQ(requestsOf("getSongs").value(0), QStringLiteral("getSongs 1 recentAdd asc"));
    EXPECT_EQ(count("song"), 41);
    const QString text = log.text();
    // An unknown count is logged as null, so it cannot be mistaken for a server with 0 songs.
    EXPECT_TRUE(text.contains(QStringLiteral("服务器歌曲数量：null，本地歌曲数量：40")));
    EXPECT_FALSE(text.contains(QStringLiteral("无需同步")));
}

// The count can be missing in two ways, a status request that fails and one that succeeds without
// a song count. Both lead to the same full listing.
INSTANTIATE_TEST_SUITE_P(
    LibrarySync, UnknownSongCount,
    ::testing::Values(UnknownCount{"StatusFails", [](test::FakeLibrary& l) { l.statusFails = true; }},
                      UnknownCount{"StatusWithoutCount", [](test::FakeLibrary& l) { l.reportsSongCount = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibrarySync, LegacyAuthenticationWithoutTheListingRefillsSongsAlbumByAlbum)
{
    records.credentials().useLegacyAuth = true;
    // Makes the song listing look unsupported: the probe of page 1 fails, and with legacy
    // authentication the run then reads the songs of each album instead of failing.
    library.failingPage[QStringLiteral("getSongs")] = 1;
    fillLibrary(20);
    sync();

    EXPECT_EQ(requestsOf("getSongs"), QStringList{"getSongs 1 none"}) << "one probe of the listing";
    EXPECT_EQ(requestsOf("getAlbumSongs"), (QStringList{"getAlbumSongs 1 al0", "getAlbumSongs 1 al1",
                                                        "getAlbumSongs 1 al2"}));
    EXPECT_EQ(count("song"), 20);
    const QStringList songRuns = column("select distinct sync_id from song");
    // In this mode the songs are stored with the id that also marks the albums, which is how a
    // later sweep tells listed songs from dropped ones.
    EXPECT_EQ(songRuns, column("select distinct sync_id from album")) << "album-pass songs carry the run id";
    EXPECT_TRUE(log.text().contains(QStringLiteral("服务器不支持直接获取歌曲数据")));

    library.requests.clear();
    // The failing page is still set, so a second probe would show up in the requests. The song
    // removed here is found missing by the three album requests alone.
    library.songs.removeAt(4);
    sync(true);
    EXPECT_TRUE(requestsOf("getSongs").isEmpty()) << "the answer is remembered";
    EXPECT_EQ(requestsOf("getAlbumSongs").size(), 3);
    EXPECT_EQ(count("song"), 19) << "a complete album listing sweeps the songs the server dropped";
}

TEST_F(LibrarySync, LegacyAuthenticationWithTheListingListsSongsDirectly)
{
    records.credentials().useLegacyAuth = true;
    fillLibrary(1100);
    sync();

    // The probe carries no sort order ("none"), which sets it apart from the listing's own request
    // for page 1. Its answer is kept for the next run, which goes straight to the sorted listing.
    EXPECT_EQ(requestsOf("getSongs"),
              (QStringList{"getSongs 1 none", "getSongs 1 recentAdd asc", "getSongs 2 recentAdd asc",
                           "getSongs 3 recentAdd asc", "getSongs 4 recentAdd asc"}));
    EXPECT_TRUE(requestsOf("getAlbumSongs").isEmpty());
    EXPECT_EQ(count("song"), 1100);

    library.requests.clear();
    sync(true);
    EXPECT_EQ(requestsOf("getSongs").value(0), QStringLiteral("getSongs 1 recentAdd asc")) << "no second probe";
    EXPECT_TRUE(requestsOf("getAlbumSongs").isEmpty());
}

TEST_F(LibrarySync, AlbumByAlbumAsksFourAtOnceAndStoresInAlbumOrder)
{
    test::ScopedFakeClock clock;
    records.credentials().useLegacyAuth = true;
    library.failingPage[QStringLiteral("getSongs")] = 1;
    fillLibrary(60, 12, 2);
    // Earlier albums answer later: the order stored must still be the albums'.
    library.albumSongsDelay = [](const QString& albumId) {
        // al0 answers after 100 ms and al11 after 45 ms, so within each group asked together the
        // last album comes back first. Songs stored as the answers arrive would be out of order.
        return std::chrono::milliseconds(100 - albumId.mid(2).toInt() * 5);
    };
    ASSERT_TRUE(syncOnFakeClock(clock.clock, false));

    // Four is the limit on requests in flight, and it must also be reached: a run that asked one
    // album at a time would pass the other checks.
    EXPECT_EQ(library.mostAlbumSongsInFlight, 4);
    EXPECT_EQ(requestsOf("getAlbumSongs").size(), 12);
    EXPECT_EQ(count("song"), 60);
    QStringList albumOrder;
    // Rows are read in the order of insertion and repeats of the same album in a row are folded
    // into one. An album whose songs were split by another's would appear twice and break the
    // comparison.
    for (const QString& albumId : column("select album_id from song order by rowid"))
        if (albumOrder.isEmpty() || albumOrder.last() != albumId)
            albumOrder << albumId;
    QStringList expected;
    for (int n = 0; n < 12; ++n)
        expected << QStringLiteral("al%1").arg(n);
    EXPECT_EQ(albumOrder, expected);
}

TEST_F(LibrarySync, CancellingBetweenPassesKeepsTheSongsAndStopsBeforeAlbums)
{
    fillLibrary(1100);
    // Cancels when page 3 is asked. The pair of pages 3 and 4 is already under way by then and is
    // still stored, so the count is the full 1100, but the album pass is not begun.
    library.onRequest = [this](const QString& operation, int page) {
        if (operation == QStringLiteral("getSongs") && page == 3)
            runner.cancelServerDataSync(server->id());
    };
    sync();

    EXPECT_EQ(count("song"), 1100);
    EXPECT_TRUE(requestsOf("getAlbums").isEmpty());
    EXPECT_EQ(count("album"), 0);
    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("同步任务已取消")));
    EXPECT_FALSE(text.contains(QStringLiteral("同步任务完成")));
    EXPECT_EQ(events.last(), removeTask(BackgroundTaskType::loadingData));
    EXPECT_FALSE(runner.syncId());
    EXPECT_FALSE(runner.isSyncRunning(server->id()));

    // The hook has to go before the next run, which it would cancel as well.
    library.onRequest = nullptr;
    sync(true);
    EXPECT_EQ(count("album"), 3) << "a cancelled server can be synchronised again";
}

// The parameter is the song page at whose request the runner is destroyed; 0 destroys it right
// after the start, before a page is asked.
class RunnerDestroyedMidRun : public LibrarySync, public ::testing::WithParamInterface<int> {};

// The runner goes while its run waits (for the local count, or for a page
// of songs): the run ends there, never resumed into the dead runner (the
// sanitizers watch), and another runner copies the library in full.
TEST_P(RunnerDestroyedMidRun, LeavesTheRunBehind)
{
    fillLibrary(1100);
    auto doomed = std::make_unique<ServerSyncRunner>(registry, database, dataFetch);
    const int destroyAtPage = GetParam();
    library.onRequest = [&](const QString& operation, int page) {
        // The hook is called from inside the run, so destroying the runner here would pull it away
        // under the code still on the stack. The queued call does it from the event loop, once the
        // run waits.
        if (operation == QStringLiteral("getSongs") && page == destroyAtPage)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { doomed.reset(); }, Qt::QueuedConnection);
    };
    // The returned task is not kept: the run goes on by itself, and nothing here waits for it to
    // finish.
    doomed->startServerDataSync(sink(), true, nullptr);
    if (destroyAtPage == 0)
        doomed.reset();
    ASSERT_TRUE(test::waitUntil([&] { return !doomed; }));
    count("song"); // the database has answered every wait of the run
    test::drainEvents();
    EXPECT_FALSE(log.text().contains(QStringLiteral("同步任务完成")));

    library.onRequest = nullptr;
    // The fixture's own runner uses the same registry and database, so this also shows that the
    // abandoned run left nothing there that blocks or spoils a new one.
    sync(true);
    EXPECT_EQ(count("song"), 1100);
    EXPECT_EQ(count("album"), 3);
}

INSTANTIATE_TEST_SUITE_P(LibrarySync, RunnerDestroyedMidRun, ::testing::Values(0, 1, 2));

// The runner goes while its cancelled run lets the album pages it asked
// ahead come in: the run ends there, never resumed into the dead runner to
// report itself (the sanitizers watch).
TEST_F(LibrarySync, ARunnerGoneWhileItsRunLetsItsRequestsEndIsNotResumed)
{
    test::ScopedFakeClock clock;
    fillLibrary(1100);
    // The album pages take 10 seconds on the fake clock, so they are still open when the songs are
    // done and the cancelled run has to wait for them.
    library.albumPageDelay = std::chrono::seconds(10);
    auto doomed = std::make_unique<ServerSyncRunner>(registry, database, dataFetch);
    // Cancelled once the album pages are asked, while the songs are listed.
    library.onRequest = [&](const QString& operation, int) {
        if (operation == QStringLiteral("getAlbums"))
            doomed->cancelServerDataSync(server->id());
    };
    doomed->startServerDataSync(sink(), true, nullptr);
    // The order is the point of the test: the song pass ends, the runner is destroyed while the
    // album pages are open, and only then does the clock let them arrive. A run resumed at that
    // point would log its cancellation.
    ASSERT_TRUE(test::waitUntil([&] { return log.text().contains(QStringLiteral("歌曲数据同步完成")); }));
    doomed.reset();
    clock->advance(std::chrono::seconds(10));
    test::drainEvents();
    EXPECT_FALSE(log.text().contains(QStringLiteral("同步任务已取消")));

    // The hook calls through `doomed`, which is null by now; the next run asks for albums and
    // would reach it.
    library.onRequest = nullptr;
    library.albumPageDelay.reset();
    sync(true);
    EXPECT_EQ(count("song"), 1100);
    EXPECT_EQ(count("album"), 3);
}

TEST_F(LibrarySync, ASecondStartIsRefusedWhileARunIsRegisteredOrExecuting)
{
    fillLibrary(30);
    // The run starts at the call and is left waiting, since the event loop has not turned yet. Its
    // id and registration are therefore set while the test makes the further attempts.
    QCoro::Task<> first = runner.startServerDataSync(sink(), false, nullptr);
    ASSERT_TRUE(runner.isSyncRunning(server->id()));
    ASSERT_TRUE(runner.syncId());

    // Two separate rules refuse a start, each with its own log line: this one because the same
    // server is registered, the one below because the runner is busy with another server.
    sync(false, server);
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步任务正在进行")));
    EXPECT_EQ(events.filter(QStringLiteral("BackgroundTaskType.loadingData")).size(), 1) << "no second task";

    ServerConfigPtr other = addServer(MusicServerType::navidrome);
    registry.attachClientDevice(records.device);
    sync(false, other);
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步数据任务正在进行")));

    // The refused attempts must not have disturbed the first run, which is now led to its end.
    test::awaitTask(std::move(first));
    EXPECT_EQ(count("song"), 30);
    EXPECT_FALSE(runner.isSyncRunning(server->id()));
    EXPECT_FALSE(runner.isSyncRunning(other->id())) << "a refused run leaves no registration behind";
}

TEST_F(LibrarySync, ADirectModeServerIsNeverCopied)
{
    fillLibrary(5);
    // In direct mode the run does not even ask for the server's status: the request list stays
    // empty.
    server->directMode = true;
    sync();
    EXPECT_TRUE(library.requests.isEmpty());
    EXPECT_EQ(count("song"), 0);
    EXPECT_TRUE(log.text().contains(QStringLiteral("服务器状态同步完成")));
}

TEST_F(LibrarySync, WithoutIncrementalSyncOnlyAnEmptyCopyIsFilled)
{
    dataFetch.get().incrementalSync = false;
    fillLibrary(10);
    sync();
    // With incremental sync off the songs are listed by title, descending, not oldest first. No
    // later run has to find a start page in this order: once the copy holds songs, runs leave it
    // alone.
    EXPECT_EQ(requestsOf("getSongs").value(0), QStringLiteral("getSongs 1 title desc"));
    library.addNumberedSong(10);
    library.requests.clear();
    sync();
    EXPECT_TRUE(requestsOf("getSongs").isEmpty());
    EXPECT_EQ(count("song"), 10);
    EXPECT_TRUE(log.text().contains(QStringLiteral("增量同步未开启，无需同步数据")));
}

TEST_F(LibrarySync, AWholeArtistListInOnePageEndsThePassAndSweeps)
{
    fillLibrary(10);
    storeUnsyncedAlbumAndArtist(server->id());
    // The server ignores the page size and sends all artists at once. That is a complete listing,
    // so no second page is asked and the unsynced artist is swept.
    library.artistsInOnePage = true;
    sync();
    EXPECT_EQ(requestsOf("getArtists"), QStringList{"getArtists 1"});
    EXPECT_EQ(column("select item_id from artist order by item_id"), (QStringList{"ar0", "ar1"}));
}

TEST_F(LibrarySync, AudioStationAlbumsAreTimedInListingOrder)
{
    ServerConfigPtr station = addServer(MusicServerType::audioStation);
    registry.attachClientDevice(records.device);
    station->api()->setLineChosen(true);
    fillLibrary(4);
    sync(false, station);
    const QStringList times =
        column("select create_time from album where server_id = '" + station->id() + "' order by item_id");
    ASSERT_EQ(times.size(), 3);
    // Albums get times one second apart in the order listed: al0 at second 00, al1 at 01, al2 at
    // 02. Sorting by create_time then gives back the server's order.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(times[i].startsWith(QStringLiteral("1997-11-12T00:00:0%1").arg(i))) << times[i].toStdString();
}

// One course of a listing of 2600 songs, with the last page it may ask, the songs it stores,
// whether it sweeps, and a text its log must hold.
struct OverlappedListing {
    const char* name;
    std::function<void(test::FakeLibrary&, ServerSyncRunner&, const QString& serverId)> script;
    int lastPageAsked;
    qint64 songsStored; // by this run
    bool swept;
    const char* outcome;
};

class SongListingOverlap : public LibrarySync, public ::testing::WithParamInterface<OverlappedListing> {};

// The song listing fetches the next page pair while it stores the one before
// (never further ahead). A cancellation stops the requests, a failing page
// ends the listing after the pairs before it were stored, and neither sweeps;
// nothing is asked or written once the run ended.
TEST_P(SongListingOverlap, FetchesOnePairAheadAndEndsCleanly)
{
    test::ScopedFakeClock clock;
    fillLibrary(2600);
    library.songPageDelay = std::chrono::milliseconds(10);
    // Stored before the run, this row stands for the old library: it shows whether a sweep ran and
    // makes the count of stored songs start at 1.
    Song earlier = test::fakeSong(9999);
    earlier.serverType = QStringLiteral("subsonic");
    earlier.serverId = server->id();
    earlier.sectionId = QStringLiteral("default");
    test::awaitTask(LibrarySyncWrites(database).saveSyncedSongs({buildSongFromRecord(earlier)}));
    QHash<int, qint64> storedWhenAsked;
    QHash<int, int> servedWhenAsked;
    library.onRequest = [&](const QString& operation, int page) {
        // Odd pages open a pair, so the values are taken at the moment each new pair is asked.
        if (operation == QStringLiteral("getSongs") && page % 2 == 1) {
            storedWhenAsked[page] = peekSongCount();
            servedWhenAsked[page] = library.songPagesServed;
        }
    };
    GetParam().script(library, runner, server->id());

    ASSERT_TRUE(syncOnFakeClock(clock.clock, true));
    const QStringList asked = requestsOf(QStringLiteral("getSongs"));
    // Lets delayed requests and writes left over by the run, if there were some, come to light
    // before the request lists are compared.
    clock->advance(std::chrono::seconds(1));
    test::drainEvents();

    EXPECT_EQ(requestsOf(QStringLiteral("getSongs")), asked) << "nothing is asked after the run";
    ASSERT_FALSE(asked.isEmpty());
    // The space after the number keeps page 6 from also matching 60 and above.
    EXPECT_TRUE(asked.last().startsWith(QStringLiteral("getSongs %1 ").arg(GetParam().lastPageAsked)));
    EXPECT_EQ(storedWhenAsked.value(3), 1) << "pages 3-4 are asked before pages 1-2 are written";
    // Runs that stop after the second pair never ask page 5. Where it is asked, exactly pages 3
    // and 4 were delivered since page 3 was asked, so the pairs do not run further ahead.
    if (servedWhenAsked.contains(5)) {
        EXPECT_EQ(servedWhenAsked.value(5) - servedWhenAsked.value(3), 2)
            << "pages 5-6 are asked once pages 3-4 came: never more than one pair ahead";
    }
    EXPECT_EQ(count("song where item_id <> 's9999'"), GetParam().songsStored);
    EXPECT_EQ(count("song where item_id = 's9999'"), GetParam().swept ? 0 : 1);
    EXPECT_TRUE(log.text().contains(QString::fromUtf8(GetParam().outcome))) << log.text().toStdString();
}

// 2600 songs make three pairs, the last ending with page 6. A cancellation at page 3 still stores
// the pair in flight, giving 2000. A failure of page 3 loses its pair, giving 1000, though page 4
// was asked along with it. A failure of page 6 leaves the two pairs before it, again 2000.
INSTANTIATE_TEST_SUITE_P(
    LibrarySync, SongListingOverlap,
    ::testing::Values(
        OverlappedListing{"Complete", [](test::FakeLibrary&, ServerSyncRunner&, const QString&) {}, 6, 2600, true,
                          "同步任务完成"},
        OverlappedListing{"CancelledWhileThePairBeforeIsWritten",
                          [](test::FakeLibrary& l, ServerSyncRunner& runner, const QString& id) {
                              auto previous = l.onRequest;
                              l.onRequest = [previous, &runner, id](const QString& operation, int page) {
                                  previous(operation, page);
                                  if (operation == QStringLiteral("getSongs") && page == 3)
                                      runner.cancelServerDataSync(id);
                              };
                          },
                          4, 2000, false, "同步任务已取消"},
        OverlappedListing{"PageAheadFails",
                          [](test::FakeLibrary& l, ServerSyncRunner&, const QString&) {
                              l.failingPage[QStringLiteral("getSongs")] = 3;
                          },
                          4, 1000, false, "同步任务失败"},
        OverlappedListing{"LaterPageFails",
                          [](test::FakeLibrary& l, ServerSyncRunner&, const QString&) {
                              l.failingPage[QStringLiteral("getSongs")] = 6;
                          },
                          6, 2000, false, "同步任务失败"}),
    [](const auto& info) { return std::string(info.param.name); });

// The song pages are read on while their writes wait on the database thread
// (a long database task no longer holds up the listing); the run still ends,
// and sweeps, only once every one of them is written.
TEST_F(LibrarySync, SongPagesAreReadOnWhileTheirWritesWait)
{
    // 5000 songs are ten pages in five pairs, so page 9 opens the last pair. Asking for it while
    // the first write still waits shows that the listing does not stop for the writes.
    fillLibrary(5000);
    storeUnsyncedSong(server->id());
    QSemaphore gate;
    std::optional<QCoro::Task<>> holding;
    library.onRequest = [&](const QString& operation, int page) {
        // Held from before the first pair's write.
        if (operation == QStringLiteral("getSongs") && page == 3 && !holding)
            holding.emplace(database.run([&gate](QSqlDatabase&) { gate.acquire(); }));
    };
    bool ended = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await runner.startServerDataSync(sink(), true, nullptr);
        ended = true;
    };
    QCoro::Task<> running = run();
    const bool readOn = test::waitUntil([&] { return library.requests.contains(QStringLiteral("getSongs 9 recentAdd asc")); });
    // Both values are taken before the gate opens and checked only afterwards. A failing assertion
    // while the gate is shut would leave the test with the database thread blocked.
    const qint64 storedWhileHeld = peekSongCount();
    const bool endedWhileHeld = ended;
    gate.release();
    ASSERT_TRUE(holding);
    ASSERT_TRUE(test::waitUntil([&] { return ended; }));
    test::awaitTask(std::move(*holding));

    EXPECT_TRUE(readOn) << requestsOf(QStringLiteral("getSongs")).join(u',').toStdString();
    EXPECT_EQ(storedWhileHeld, 1) << "nothing is written while the database thread is held";
    EXPECT_FALSE(endedWhileHeld);
    EXPECT_EQ(count("song"), 5000) << "every pair stored, the song no run wrote swept";
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步任务完成")));
}

// A library size chosen so that the failed write is noticed at a certain moment, with the flags
// from which the expected rows are worked out.
struct FailedSongWrite {
    const char* name;
    int songs;
    // Whether the listing is still going when the failed write is awaited
    // (else every pair was read by then, or a page failed first).
    bool foundWhileListing;
    // A song page that fails too, if any.
    int failingPage = 0;
};

class SongWriteFails : public LibrarySync, public ::testing::WithParamInterface<FailedSongWrite> {};

// A pair whose write fails (the second) fails the pass once the writes
// queued with it are done: every other pair read is stored whole, a pair
// still in flight then is never written, nothing is swept, the album pass
// never runs and nothing is asked after the run.
TEST_P(SongWriteFails, EndsThePassWithoutASweep)
{
    fillLibrary(GetParam().songs);
    storeUnsyncedSong(server->id());
    test::awaitTask(database.run([](QSqlDatabase& db) {
        // Refuses the row of s1500, which belongs to the second pair, songs 1000 to 1999. The
        // abort must undo the whole pair, not just this song.
        QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse_song BEFORE INSERT ON song "
                                          "WHEN new.item_id = 's1500' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }));
    if (GetParam().failingPage)
        library.failingPage[QStringLiteral("getSongs")] = GetParam().failingPage;
    sync(true);
    const QStringList afterRun = library.requests;
    test::drainEvents();

    EXPECT_EQ(library.requests, afterRun) << "nothing is asked after the run";
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步任务失败")));
    EXPECT_FALSE(runner.syncId());
    EXPECT_EQ(count("song where item_id = 's99999'"), 1) << "nothing swept";
    EXPECT_EQ(count("album"), 0);
    const QStringList asked = requestsOf(QStringLiteral("getSongs"));
    ASSERT_FALSE(asked.isEmpty());
    // Turns the last page asked into a number of pairs: page 7 and page 8 both give 4. For the
    // songs the division rounds up, so 4600 make 5 pairs.
    const int pairsAsked = (asked.last().section(u' ', 1, 1).toInt() + 1) / 2;
    const int pairsListed = (GetParam().songs + 999) / 1000;
    // Pairs by their first song's number, with the songs stored of each.
    QStringList expected;
    const bool pairInFlight = GetParam().foundWhileListing || GetParam().failingPage;
    // The last pair asked counts as read only if nothing ended the listing early; otherwise it was
    // still in flight or had the failing page, and is not stored.
    const int pairsRead = pairInFlight ? pairsAsked - 1 : pairsAsked;
    for (int pair = 0; pair < pairsRead; ++pair) {
        // Pair 1 is the refused one. With 4600 songs the expected lines are 0:1000, 2:1000, 3:1000
        // and 4:600.
        if (pair != 1)
            expected << QStringLiteral("%1:%2").arg(pair).arg(std::min(1000, GetParam().songs - pair * 1000));
    }
    if (pairInFlight) {
        EXPECT_LT(pairsAsked, pairsListed) << "the listing ended early";
    } else {
        EXPECT_EQ(pairsAsked, pairsListed);
    }
    // Drops the "s" of the item id and divides by 1000, which groups the stored songs by the pair
    // they came in.
    EXPECT_EQ(column("select (cast(substr(item_id, 2) as integer) / 1000) || ':' || count(*) from song "
                     "where item_id <> 's99999' group by cast(substr(item_id, 2) as integer) / 1000 "
                     "order by cast(substr(item_id, 2) as integer) / 1000"),
              expected);
}

// With 4600 songs all five pairs are read before the failure is noticed. With 20000 it is noticed
// while pages are still being asked. In the third case page 7 fails too: four pairs are asked and
// three read, so pairs 0 and 2 remain.
INSTANTIATE_TEST_SUITE_P(LibrarySync, SongWriteFails,
                         ::testing::Values(FailedSongWrite{"FoundOnceEveryPairWasRead", 4600, false},
                                           FailedSongWrite{"FoundWhileListing", 20000, true},
                                           FailedSongWrite{"FoundOnceAPageFailed", 5000, false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The album pages are asked while the songs are still listed, each next
// album pair while the one before is stored, and the artists while the
// albums are: every page once, stored in the passes' order. A run that fails
// after the album pages were asked stores none of them and asks nothing more.
TEST_F(LibrarySync, AlbumAndArtistPagesAreAskedWhileThePassBeforeRuns)
{
    fillLibrary(2100, 1200, 2);
    sync();

    EXPECT_EQ(count("song"), 2100);
    EXPECT_EQ(count("album"), 1200);
    EXPECT_EQ(count("artist"), 2);
    EXPECT_EQ(requestsOf("getAlbums"), (QStringList{"getAlbums 1 recentAdd asc", "getAlbums 2 recentAdd asc",
                                                    "getAlbums 3 recentAdd asc", "getAlbums 4 recentAdd asc"}));
    EXPECT_EQ(requestsOf("getArtists"), QStringList{"getArtists 1"});
    const QStringList& asked = library.requests;
    // Page 5 opens the last song pair, so the first album page was asked before the song listing
    // was over. In the same way the artists come before the second album pair.
    EXPECT_LT(asked.indexOf(QStringLiteral("getAlbums 1 recentAdd asc")),
              asked.indexOf(QStringLiteral("getSongs 5 recentAdd asc")));
    EXPECT_LT(asked.indexOf(QStringLiteral("getArtists 1")), asked.indexOf(QStringLiteral("getAlbums 3 recentAdd asc")));
    using T = BackgroundTaskType;
    EXPECT_EQ(events.mid(1, 9), (QStringList{addTask(T::loadingSong, 0), addTask(T::loadingSong, 1000),
                                             addTask(T::loadingSong, 2000), addTask(T::loadingSong, 3000),
                                             removeTask(T::loadingSong), addTask(T::loadingAlbum, 0),
                                             addTask(T::loadingAlbum, 1000), addTask(T::loadingAlbum, 2000),
                                             removeTask(T::loadingAlbum)}));

    library.requests.clear();
    library.failingPage[QStringLiteral("getSongs")] = 5;
    // The album table is emptied so that a page stored by the failing run would show. Its album
    // pages are asked ahead before song page 5 fails, and must then be thrown away.
    test::awaitTask(database.run([](QSqlDatabase& db) { QSqlQuery(db).exec(QStringLiteral("delete from album")); }));
    sync(true);
    const QStringList afterRun = library.requests;
    test::drainEvents();
    EXPECT_EQ(library.requests, afterRun) << "nothing is asked after the run";
    EXPECT_TRUE(afterRun.contains(QStringLiteral("getAlbums 1 recentAdd asc")));
    EXPECT_EQ(count("album"), 0) << "album pages read ahead are never stored by a failed run";
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步任务失败")));
    EXPECT_FALSE(runner.syncId());
}

// The line is idle while a first sync builds its indexes: the artists are
// asked then, once the song listing is over, rather than in front of the
// album pages. A listing that fails asks for none.
TEST_F(LibrarySync, TheArtistsAreAskedOnceTheSongsAreListedBeforeTheSongPassEnds)
{
    fillLibrary(2100, 1200, 2);
    QStringList eventsWhenAsked;
    library.onRequest = [&](const QString& operation, int) {
        if (operation == QStringLiteral("getArtists"))
            eventsWhenAsked = events;
    };
    sync();

    using T = BackgroundTaskType;
    EXPECT_EQ(count("artist"), 2);
    EXPECT_EQ(requestsOf("getArtists"), QStringList{"getArtists 1"});
    EXPECT_TRUE(eventsWhenAsked.contains(addTask(T::loadingSong, 3000))) << eventsWhenAsked.join(u'\n').toStdString();
    EXPECT_FALSE(eventsWhenAsked.contains(removeTask(T::loadingSong))) << eventsWhenAsked.join(u'\n').toStdString();
    const QStringList& asked = library.requests;
    EXPECT_GT(asked.indexOf(QStringLiteral("getArtists 1")), asked.indexOf(QStringLiteral("getSongs 5 recentAdd asc")));
    EXPECT_LT(asked.indexOf(QStringLiteral("getArtists 1")), asked.indexOf(QStringLiteral("getAlbums 3 recentAdd asc")));

    library.requests.clear();
    // Fails in the second song pair, before the listing is over, so the point at which the artists
    // are asked is never reached.
    library.failingPage[QStringLiteral("getSongs")] = 3;
    sync(true);
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步任务失败")));
    EXPECT_TRUE(requestsOf("getArtists").isEmpty());
}

// The album pages are read on while their writes wait on the database
// thread (a slow commit no longer holds up the listing); the sweep still
// waits for every one of them.
TEST_F(LibrarySync, AlbumPagesAreReadOnWhileTheirWritesWait)
{
    // 2600 albums are six pages in three pairs; the 10 songs are there only so that the run has
    // something to list first.
    fillLibrary(10, 2600, 2);
    storeUnsyncedAlbumAndArtist(server->id());
    QSemaphore gate;
    std::optional<QCoro::Task<>> holding;
    QStringList askedWhileHeld;
    library.onRequest = [&](const QString& operation, int page) {
        if (operation != QStringLiteral("getAlbums") || page != 3 || holding)
            return;
        // The database thread is held from before the album pass's first
        // write until every page is asked, or the bound has passed. The
        // records of each pair are made on a worker, so the main loop waits
        // for them between pages.
        holding.emplace(database.run([&gate](QSqlDatabase&) { gate.acquire(); }));
        // The wait is posted to the event loop because the hook is called from the run itself:
        // waiting here would stop the requests it waits for. The list is copied before the
        // release, so it holds only pages asked while the writes were blocked, and the release
        // follows even if the wait times out.
        QTimer::singleShot(0, [&] {
            test::waitUntil([&] { return requestsOf(QStringLiteral("getAlbums")).size() >= 6; });
            askedWhileHeld = requestsOf(QStringLiteral("getAlbums"));
            gate.release();
        });
    };
    sync();
    ASSERT_TRUE(holding);
    test::awaitTask(std::move(*holding));

    EXPECT_EQ(askedWhileHeld, (QStringList{"getAlbums 1 recentAdd asc", "getAlbums 2 recentAdd asc",
                                           "getAlbums 3 recentAdd asc", "getAlbums 4 recentAdd asc",
                                           "getAlbums 5 recentAdd asc", "getAlbums 6 recentAdd asc"}));
    EXPECT_EQ(count("album"), 2600) << "every page stored, the album no run wrote swept";
    EXPECT_EQ(count("artist"), 2);
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步任务完成")));
}

// A write that fails ends the pass once the writes queued with it are done:
// nothing is swept, the artists are not stored, and the run reports the
// failure.
TEST_F(LibrarySync, AFailedAlbumWriteEndsThePassWithoutASweep)
{
    fillLibrary(10, 2600, 2);
    storeUnsyncedAlbumAndArtist(server->id());
    test::awaitTask(database.run([](QSqlDatabase& db) {
        // al1200 is in the second pair, albums 1000 to 1999. None of these may be left behind,
        // although only one row is refused.
        QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse_album BEFORE INSERT ON album "
                                          "WHEN new.item_id = 'al1200' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }));
    sync();
    const QStringList afterRun = library.requests;
    test::drainEvents();

    EXPECT_EQ(library.requests, afterRun) << "nothing is asked after the run";
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步任务失败")));
    EXPECT_EQ(column("select count(*) from album where cast(substr(item_id, 3) as integer) between 1000 and 1999"), QStringList{"0"})
        << "the failed page is rolled back whole";
    EXPECT_EQ(column("select count(*) from album where item_id = 'al9999'"), QStringList{"1"}) << "nothing swept";
    // The artist stored beforehand is the only one left: those of the server were not written, and
    // nothing was swept after the failed album pass.
    EXPECT_EQ(column("select item_id from artist"), QStringList{"ar9999"});
    EXPECT_FALSE(runner.syncId());
    EXPECT_EQ(events.last(), removeTask(BackgroundTaskType::loadingData));
}
