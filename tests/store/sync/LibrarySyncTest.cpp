#include "store/db/AlbumQueries.h"
#include "store/db/AlbumRows.h"
#include "store/db/ArtistQueries.h"
#include "store/db/SongQueries.h"
#include "store/sync/LibrarySyncWrites.h"
#include "store/sync/SyncProgressLabels.h"

#include "SyncFixture.h"

using namespace vantelo;

namespace {

class LibrarySync : public test::SyncFixture {
protected:
    QString rowKeyOf(const QString& itemId)
    {
        const auto song = test::awaitTask(SongQueries(database).querySongByServerItemId(server->id(), itemId));
        return song ? song->rowId : QString();
    }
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
        static const QRegularExpression kind(QStringLiteral("ype: BackgroundTaskType\\.(\\w+)"));
        QStringList listed;
        for (const QString& event : events) {
            const QString type = kind.match(event).captured(1);
            listed.removeAll(type);
            if (event.startsWith(QStringLiteral("AddBackgroundTaskEvent")))
                listed.append(type);
        }
        return listed;
    }
    // Stores an album and an artist of this server that no run wrote.
    void storeUnsyncedAlbumAndArtist(const QString& serverId)
    {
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

    EXPECT_EQ(count("song"), 1100);
    EXPECT_EQ(count("local_song"), 1100) << "every song gets its local state row";
    EXPECT_EQ(column("select item_id from album order by item_id"), (QStringList{"al0", "al1", "al2"}));
    EXPECT_EQ(column("select item_id from artist order by item_id"), (QStringList{"ar0", "ar1"}));
    const QStringList runIds = column("select distinct sync_id from album union select distinct sync_id from artist");
    ASSERT_EQ(runIds.size(), 1);
    EXPECT_EQ(runIds.first().size(), 10);
    EXPECT_EQ(requestsOf("getSongs"), (QStringList{"getSongs 1 recentAdd asc", "getSongs 2 recentAdd asc",
                                                   "getSongs 3 recentAdd asc", "getSongs 4 recentAdd asc"}));
    EXPECT_EQ(requestsOf("getAlbums"), (QStringList{"getAlbums 1 recentAdd asc", "getAlbums 2 recentAdd asc"}));

    using T = BackgroundTaskType;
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
    EXPECT_FALSE(runner.syncId());
    EXPECT_FALSE(runner.isSyncRunning(server->id()));
}

TEST_F(LibrarySync, AnUnforcedRunWithNothingNewLeavesTheCopyAlone)
{
    fillLibrary(30);
    sync();
    library.requests.clear();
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
    library.songs[0].title = QStringLiteral("Renamed on the server");
    for (int n = 1100; n < 1130; ++n)
        library.songs << test::fakeSong(n);
    // The count the record remembers from before does not hide the new songs.
    MusicServerInfo remembered;
    remembered.scanStatus = ScanStatus{false, 1100, 0, std::nullopt};
    server->info = remembered;
    sync();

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

    library.songs << test::fakeSong(10) << test::fakeSong(11);
    sync();
    EXPECT_EQ(count("song"), 12);
    EXPECT_EQ(test::awaitTask(songs.queryLocalSongById(state.rowId)), state);
    EXPECT_EQ(count("local_song"), 12);
}

TEST_F(LibrarySync, AForcedRunStartsOverFromPageOne)
{
    fillLibrary(20);
    Song gone = test::fakeSong(500);
    gone.serverType = QStringLiteral("subsonic");
    gone.serverId = server->id();
    gone.sectionId = QStringLiteral("default");
    Song otherServer = gone;
    otherServer.serverId = QStringLiteral("other");
    LibrarySyncWrites writes(database);
    test::awaitTask(writes.saveSyncedSongs({buildSongFromRecord(gone), buildSongFromRecord(otherServer)}));
    sync();
    ASSERT_EQ(count("song"), 22) << "an unforced run keeps what it does not list";

    library.requests.clear();
    sync(true);
    EXPECT_EQ(requestsOf("getSongs").value(0), QStringLiteral("getSongs 1 recentAdd asc"));
    EXPECT_EQ(column("select item_id from song where item_id = 's500' order by server_id"), QStringList{"s500"});
    EXPECT_EQ(column("select server_id from song where item_id = 's500'"), QStringList{"other"});
    EXPECT_EQ(count("song"), 21);
    EXPECT_TRUE(column("select _id from folder where folder_path like '%Album 2'").size() >= 1);
}

TEST_F(LibrarySync, TheSweepDropsWhatTheServerNoLongerListsOfThisServerOnly)
{
    fillLibrary(30);
    storeUnsyncedAlbumAndArtist(server->id());
    storeUnsyncedAlbumAndArtist(QStringLiteral("other"));
    library.albums.removeAt(1);
    library.artists.removeAt(0);
    sync();

    EXPECT_EQ(column("select item_id || '@' || server_id from album where server_id = '" + server->id()
                     + "' order by item_id"),
              (QStringList{"al0@" + server->id(), "al2@" + server->id()}));
    EXPECT_EQ(column("select item_id from artist where server_id = '" + server->id() + "'"), QStringList{"ar1"});
    EXPECT_EQ(column("select item_id from album where server_id = 'other'"), QStringList{"al9999"});
    EXPECT_EQ(column("select item_id from artist where server_id = 'other'"), QStringList{"ar9999"});
}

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
    fillLibrary(600, 3, 600);
    storeUnsyncedAlbumAndArtist(server->id());
    GetParam().quirk(library);
    sync(true);

    EXPECT_EQ(count("album where item_id = 'al9999'"), GetParam().albumListingCut ? 1 : 0);
    EXPECT_EQ(count("artist where item_id = 'ar9999'"), GetParam().artistListingCut ? 1 : 0);
    EXPECT_LT(library.requests.size(), 20) << "the listing ends";
    const QString text = log.text();
    EXPECT_EQ(text.contains(QStringLiteral("同步任务失败：")), GetParam().runFails);
    EXPECT_EQ(text.contains(QStringLiteral("同步任务完成")), !GetParam().runFails);
    EXPECT_FALSE(runner.syncId());
    EXPECT_EQ(events.last(), printed(BackgroundTaskEvent(RemoveBackgroundTaskEvent{BackgroundTaskType::loadingData})));
    EXPECT_TRUE(listedTasks().isEmpty()) << "every task a run lists leaves the list again";
}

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
    library.unreadableSongs = {QStringLiteral("s7"), QStringLiteral("s640")};
    sync();
    EXPECT_EQ(count("song"), 1198);
    EXPECT_EQ(requestsOf("getSongs").size(), 4) << "the listing goes on past the pages with unreadable songs";
    EXPECT_FALSE(log.text().contains(QStringLiteral("歌曲列表未完整读取")));
}

TEST_F(LibrarySync, ARepeatingSongListingEndsWithoutLooping)
{
    fillLibrary(1600);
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

class UnknownSongCount : public LibrarySync, public ::testing::WithParamInterface<UnknownCount> {};

TEST_P(UnknownSongCount, ListsTheLibraryInFull)
{
    fillLibrary(40);
    sync();
    library.requests.clear();
    library.songs << test::fakeSong(40);
    GetParam().quirk(library);
    sync();

    EXPECT_EQ(requestsOf("getSongs").value(0), QStringLiteral("getSongs 1 recentAdd asc"));
    EXPECT_EQ(count("song"), 41);
    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("服务器歌曲数量：null，本地歌曲数量：40")));
    EXPECT_FALSE(text.contains(QStringLiteral("无需同步")));
}

INSTANTIATE_TEST_SUITE_P(
    LibrarySync, UnknownSongCount,
    ::testing::Values(UnknownCount{"StatusFails", [](test::FakeLibrary& l) { l.statusFails = true; }},
                      UnknownCount{"StatusWithoutCount", [](test::FakeLibrary& l) { l.reportsSongCount = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibrarySync, LegacyAuthenticationRefillsSongsAlbumByAlbum)
{
    records.credentials().useLegacyAuth = true;
    fillLibrary(20);
    sync();

    EXPECT_TRUE(requestsOf("getSongs").isEmpty());
    EXPECT_EQ(requestsOf("getAlbumSongs"), (QStringList{"getAlbumSongs 1 al0", "getAlbumSongs 1 al1",
                                                        "getAlbumSongs 1 al2"}));
    EXPECT_EQ(count("song"), 20);
    const QStringList songRuns = column("select distinct sync_id from song");
    EXPECT_EQ(songRuns, column("select distinct sync_id from album")) << "album-pass songs carry the run id";
    EXPECT_TRUE(log.text().contains(QStringLiteral("服务器不支持直接获取歌曲数据")));
}

TEST_F(LibrarySync, CancellingBetweenPassesKeepsTheSongsAndStopsBeforeAlbums)
{
    fillLibrary(1100);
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

    library.onRequest = nullptr;
    sync(true);
    EXPECT_EQ(count("album"), 3) << "a cancelled server can be synchronised again";
}

class RunnerDestroyedMidRun : public LibrarySync, public ::testing::WithParamInterface<int> {};

// The runner goes while its run waits (for the local count, or for a page
// of songs): the run ends there, never resumed into the dead runner (the
// sanitizers watch), and another runner copies the library in full.
TEST_P(RunnerDestroyedMidRun, LeavesTheRunBehind)
{
    fillLibrary(1100);
    auto doomed = std::make_unique<ServerSyncRunner>(registry, database);
    const int destroyAtPage = GetParam();
    library.onRequest = [&](const QString& operation, int page) {
        if (operation == QStringLiteral("getSongs") && page == destroyAtPage)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { doomed.reset(); }, Qt::QueuedConnection);
    };
    doomed->startServerDataSync(sink(), true, nullptr);
    if (destroyAtPage == 0)
        doomed.reset();
    ASSERT_TRUE(test::waitUntil([&] { return !doomed; }));
    count("song"); // the database has answered every wait of the run
    test::drainEvents();
    EXPECT_FALSE(log.text().contains(QStringLiteral("同步任务完成")));

    library.onRequest = nullptr;
    sync(true);
    EXPECT_EQ(count("song"), 1100);
    EXPECT_EQ(count("album"), 3);
}

INSTANTIATE_TEST_SUITE_P(LibrarySync, RunnerDestroyedMidRun, ::testing::Values(0, 1, 2));

TEST_F(LibrarySync, ASecondStartIsRefusedWhileARunIsRegisteredOrExecuting)
{
    fillLibrary(30);
    QCoro::Task<> first = runner.startServerDataSync(sink(), false, nullptr);
    ASSERT_TRUE(runner.isSyncRunning(server->id()));
    ASSERT_TRUE(runner.syncId());

    sync(false, server);
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步任务正在进行")));
    EXPECT_EQ(events.filter(QStringLiteral("BackgroundTaskType.loadingData")).size(), 1) << "no second task";

    ServerConfigPtr other = addServer(MusicServerType::navidrome);
    registry.attachClientDevice(records.device);
    sync(false, other);
    EXPECT_TRUE(log.text().contains(QStringLiteral("同步数据任务正在进行")));

    test::awaitTask(std::move(first));
    EXPECT_EQ(count("song"), 30);
    EXPECT_FALSE(runner.isSyncRunning(server->id()));
    EXPECT_FALSE(runner.isSyncRunning(other->id())) << "a refused run leaves no registration behind";
}

TEST_F(LibrarySync, ADirectModeServerIsNeverCopied)
{
    fillLibrary(5);
    server->directMode = true;
    sync();
    EXPECT_TRUE(library.requests.isEmpty());
    EXPECT_EQ(count("song"), 0);
    EXPECT_TRUE(log.text().contains(QStringLiteral("服务器状态同步完成")));
}

TEST_F(LibrarySync, WithoutIncrementalSyncOnlyAnEmptyCopyIsFilled)
{
    dataFetchSettings().incrementalSync = false;
    fillLibrary(10);
    sync();
    EXPECT_EQ(requestsOf("getSongs").value(0), QStringLiteral("getSongs 1 title desc"));
    library.songs << test::fakeSong(10);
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
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(times[i].startsWith(QStringLiteral("1997-11-12T00:00:0%1").arg(i))) << times[i].toStdString();
}
