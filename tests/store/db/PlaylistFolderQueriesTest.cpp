/*
 * Tests how playlists, their entries, the folder tree and download tasks are stored and read back.
 * The fixture tests write through the query objects into one library file, then read back through
 * the same objects, and now and then open the file with a raw SQLite connection to plant a NULL or
 * count rows. Within such a test the steps build on each other: a row count returned by a delete
 * or pause depends on what the earlier steps left behind. The folder derivation tests need no
 * database, since they work on song values alone.
 */
#include "store/db/FolderQueries.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"
#include "store/download/DownloadTaskTable.h"

#include "tests/store/db/LibraryFiles.h"
#include "tests/store/support/LibraryFixture.h"

using namespace vantelo;

namespace {

// Fixed counts and times make two calls with the same arguments build equal entities, so a stored
// row can be compared as a whole. The row id comes from type, server and item id, as in
// navidrome_S1_5, so the same item id on two servers gives two rows.
PlaylistEntity playlist(const QString& itemId, const QString& name, const QString& serverId = QStringLiteral("S1"))
{
    Playlist list;
    list.type = QStringLiteral("navidrome");
    list.serverId = serverId;
    list.sectionId = QStringLiteral("default");
    list.itemId = itemId;
    list.name = name;
    list.owner = QStringLiteral("me");
    list.songCount = 2;
    list.createTime = QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3));
    list.updateTime = QDateTime(QDate(2024, 1, 2), QTime(1, 2, 3));
    return buildPlaylistEntity(list);
}

// index and removeId are set independently: index is the place in the playlist, while removeId,
// together with the playlist key, identifies the row that a save replaces.
SongListRelation entry(const QString& listKey, const QString& songKey, qint64 index, const QString& removeId)
{
    return {listKey, QStringLiteral("Mix"), RowKey(songKey), QStringLiteral("Title"), index, removeId};
}

// Both query objects refer to the fixture's database, which as a base class member is constructed
// before them.
class PlaylistFolderQueries : public test::LibraryFixture {
protected:
    PlaylistQueries playlists{database};
    FolderQueries folders{database};
};

// Keeps the order of the list, so comparing the result checks the order of the folders as well as
// their paths.
QStringList folderPaths(const QList<FolderRecord>& list)
{
    QStringList paths;
    for (const FolderRecord& folder : list)
        paths << folder.folderPath;
    return paths;
}

} // namespace

TEST_F(PlaylistFolderQueries, PlaylistsOfTwoServersAndTheirRoundTrip)
{
    // Both playlists have item id 7 and differ by server, so a query or delete that ignored the
    // server would mix them up. The optional fields are filled in here so that the comparison of
    // whole entities below covers them too.
    PlaylistEntity mine = playlist(QStringLiteral("7"), QStringLiteral("Mine"));
    mine.rules = QStringLiteral("{\"all\":[]}");
    mine.isPublic = false;
    mine.comment = QStringLiteral("it's mine");
    mine.syncId = QStringLiteral("run");
    const PlaylistEntity theirs = playlist(QStringLiteral("7"), QStringLiteral("Theirs"), QStringLiteral("S2"));
    test::awaitTask(playlists.saveSongLists({mine, theirs}));

    const auto list = test::awaitTask(playlists.querySongListsOfServer(QStringLiteral("S1"), QStringLiteral("default")));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first(), mine);
    // A section of std::nullopt puts no limit on the section: the row stored under "default" is
    // still found.
    EXPECT_EQ(test::awaitTask(playlists.querySongListsOfServer(QStringLiteral("S2"), std::nullopt)).first().name,
              QStringLiteral("Theirs"));

    mine.songCount = 5;
    EXPECT_EQ(test::awaitTask(playlists.updateSongList(mine)), 1);
    EXPECT_EQ(test::awaitTask(playlists.querySongListsOfServer(QStringLiteral("S1"), std::nullopt)).first().songCount, 5);

    // A row whose public flag is NULL reads as not public.
    test::RawSqlite(databasePath()).exec(QStringLiteral("UPDATE song_list SET public = NULL WHERE server_id = 'S2'"));
    EXPECT_FALSE(test::awaitTask(playlists.querySongListsOfServer(QStringLiteral("S2"), std::nullopt)).first().isPublic);

    // The local order is kept apart from the playlist row and tied to it by row id. Only mine gets
    // one, so attaching theirs yields no order, and deleting the local playlists reports one row
    // while both playlists stay stored.
    test::awaitTask(playlists.saveLocalPlaylistOrder({{mine.rowId, 3}}));
    EXPECT_EQ(test::awaitTask(playlists.attachLocalPlaylist(mine)).localOrder, (LocalPlaylistOrder{mine.rowId, 3}));
    EXPECT_FALSE(test::awaitTask(playlists.attachLocalPlaylist(theirs)).localOrder);
    EXPECT_EQ(test::awaitTask(playlists.deleteAllLocalPlaylists()), 1);

    // One row each time: the first delete takes S2's playlist and must leave S1's, or the second
    // would have nothing to remove.
    EXPECT_EQ(test::awaitTask(playlists.deleteSongListsOfServer(QStringLiteral("S2"), QStringLiteral("default"))), 1);
    EXPECT_EQ(test::awaitTask(playlists.deleteSongList(mine.rowId)), 1);
}

TEST_F(PlaylistFolderQueries, PlaylistEntriesWithQuotedIds)
{
    // The apostrophes in the playlist and song ids must reach SQL as data; spliced into a
    // statement unescaped, they would end the string literal early.
    const PlaylistEntity mix = playlist(QStringLiteral("it's"), QStringLiteral("Mix"));
    test::awaitTask(playlists.saveSongLists({mix}));
    test::awaitTask(playlists.saveSongListRelations(
        {entry(mix.rowId, QStringLiteral("song'1"), 0, QStringLiteral("2")), entry(mix.rowId, QStringLiteral("song'1"), 1, QStringLiteral("10")),
         entry(mix.rowId, QStringLiteral("song2"), 2, QStringLiteral("9")),
         // Same (playlist, remove id): replaces the first entry.
         entry(mix.rowId, QStringLiteral("song3"), 0, QStringLiteral("2"))}));

    auto removeIds = [](const QList<SongListRelation>& list) {
        QStringList ids;
        for (const SongListRelation& relation : list)
            ids << relation.removeId + QLatin1Char(':') + relation.songRowKey.text();
        return ids;
    };
    // Numeric comparison of the text column: 9 and 10 lie between 3 and 10.
    EXPECT_EQ(removeIds(test::awaitTask(playlists.querySongListRelationRange(mix.rowId, 2, 10))),
              (QStringList{"10:song'1", "2:song3", "9:song2"}));
    // The bounds apply to the remove id, not to the index, and both ends count. Raising the lower
    // bound from 2 to 3 drops song3. The rows come in text order of the remove id, "10" before "2"
    // before "9", which is not their index order 1, 0, 2.
    EXPECT_EQ(removeIds(test::awaitTask(playlists.querySongListRelationRange(mix.rowId, 3, 10))),
              (QStringList{"10:song'1", "9:song2"}));
    EXPECT_EQ(test::awaitTask(playlists.queryPlaylistIdsOfSong(QStringLiteral("song'1"))), QStringList{mix.rowId});

    // Three entries are left at this point, with remove ids 2, 9 and 10. The second id given here
    // matches none, so the count is 1 for song2. The next two deletes take song3 and then song'1,
    // which leaves the table empty for the last check.
    EXPECT_EQ(test::awaitTask(playlists.deleteRelationsByRemoveIds(mix.rowId, {QStringLiteral("9"), QStringLiteral("x')--")})), 1);
    EXPECT_EQ(test::awaitTask(playlists.deleteRelationsOfSongs({QStringLiteral("song3")})), 1);
    EXPECT_EQ(test::awaitTask(playlists.deleteRelationsOfServer(QStringLiteral("S1"))), 1);
    test::awaitTask(playlists.saveSongListRelations({entry(mix.rowId, QStringLiteral("a"), 0, QStringLiteral("1"))}));
    EXPECT_EQ(test::awaitTask(playlists.deleteRelationsOfSongList(mix.rowId)), 1);
}

TEST_F(PlaylistFolderQueries, PlaylistDetailFromTheServer)
{
    std::optional<Playlist> answer = playlist(QStringLiteral("5"), QStringLiteral("Fresh"));
    bool fail = false;
    // The lambda captures by reference, so changing fail or answer between the calls changes what
    // the next fetch gets from the server. It is a coroutine that reads its captures while it
    // runs, so these locals have to outlive each awaited fetch.
    auto getPlaylist = [&](const QString&) -> QCoro::Task<std::optional<Playlist>> {
        if (fail)
            throw std::runtime_error("offline");
        co_return answer;
    };
    const auto fetched = test::awaitTask(playlists.fetchPlaylistDetail(getPlaylist, QStringLiteral("navidrome"),
                                                                          QStringLiteral("S1"), QStringLiteral("5")));
    EXPECT_EQ(fetched->rowId, QStringLiteral("navidrome_S1_5"));
    // The fetch also stores what it got, so the playlist is listed without a separate save.
    EXPECT_EQ(test::awaitTask(playlists.querySongListsOfServer(QStringLiteral("S1"), std::nullopt)).size(), 1);

    // An exception from the server call does not reach the caller: the fetch ends with an empty
    // result.
    fail = true;
    EXPECT_FALSE(test::awaitTask(playlists.fetchPlaylistDetail(getPlaylist, QStringLiteral("navidrome"),
                                                                  QStringLiteral("S1"), QStringLiteral("5"))));
    fail = false;
    answer.reset();
    EXPECT_FALSE(test::awaitTask(playlists.fetchPlaylistDetail(getPlaylist, QStringLiteral("navidrome"),
                                                                  QStringLiteral("S1"), QStringLiteral("5"))));
    // An answer without a playlist means the server no longer has it, and the row stored by the
    // first fetch is no longer listed.
    EXPECT_TRUE(test::awaitTask(playlists.querySongListsOfServer(QStringLiteral("S1"), std::nullopt)).isEmpty());
}

TEST(PlaylistQueriesWithoutDatabase, SavingBeforeTheOpenWritesNothing)
{
    // Never opened. Saving in this state reports failure through its result, while deleting
    // throws, so callers have to handle the two differently.
    LibraryDatabase closed;
    PlaylistQueries playlists(closed);
    EXPECT_FALSE(test::awaitTask(playlists.saveSongList(playlist(QStringLiteral("1"), QStringLiteral("x")))));
    EXPECT_THROW(test::awaitTask(playlists.deleteSongList(QStringLiteral("x"))), DatabaseNotOpenError);
}

TEST(FolderDerivation, WindowsAndPosixPaths)
{
    struct Case {
        std::optional<QString> path;
        QStringList folders;
    };
    // The last segment is taken as the file name and dropped, backslashes count as slashes, and
    // empty segments vanish: "//srv//share\x/y.ogg" leaves srv, share and x. The root "/" comes
    // first in each case, and it is the only folder for a bare file name, for "/" and for a
    // missing path.
    const Case cases[] = {
        {QStringLiteral("C:\\Music\\Pop\\a.mp3"), {"/", "/C:", "/C:/Music", "/C:/Music/Pop"}},
        {QStringLiteral("/music/Rock/b.flac"), {"/", "/music", "/music/Rock"}},
        {QStringLiteral("Music/a.mp3"), {"/", "/Music"}},
        {QStringLiteral("a.mp3"), {"/"}},
        {QStringLiteral("/"), {"/"}},
        {std::nullopt, {"/"}},
        {QStringLiteral("//srv//share\\x/y.ogg"), {"/", "/srv", "/srv/share", "/srv/share/x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.value_or(QStringLiteral("<none>")).toStdString());
        SongEntity song = test::LibraryFixture::song(QStringLiteral("1"), QStringLiteral("t"));
        song.path = c.path;
        const QList<FolderRecord> folders = foldersOfSongPath(song);
        EXPECT_EQ(folderPaths(folders), c.folders);
        // Folders run from the root to the deepest one, so the parent of each is the entry before
        // it and the root has none. The S1_default_ prefix is the song's server and section, which
        // keeps equal paths of different libraries apart.
        for (qsizetype i = 0; i < folders.size(); ++i) {
            EXPECT_EQ(folders[i].id, QStringLiteral("S1_default_") + folders[i].folderPath);
            EXPECT_EQ(folders[i].parentId, i == 0 ? std::nullopt : folders[i - 1].id);
        }
    }
    SongEntity numbered = test::LibraryFixture::song(QStringLiteral("1"), QStringLiteral("t"));
    numbered.path = QStringLiteral("周杰伦 Disc 2/a.mp3");
    // The name's sort key turns the Chinese characters into their Latin initials, upper-cases the
    // letters and pads the number to ten digits, so that as text "Disc 2" sorts before "Disc 10".
    EXPECT_EQ(foldersOfSongPath(numbered).last().folderNameAlpha, QStringLiteral("ZJL DISC 0000000002"));
}

// The songs of a batch that share a directory, however their paths spell it,
// share its folders: each folder of the batch comes once, in the order first
// met, and every song gets the folder its own path gives.
TEST(FolderDerivation, RowsOfABatchNameEachFolderOnce)
{
    // The defaults put a song in S1/default; only e and f override them, to show that the same
    // path in another section or server gives folders of its own.
    struct Case {
        const char* id;
        std::optional<QString> path;
        QString serverId = QStringLiteral("S1");
        QString sectionId = QStringLiteral("default");
    };
    const Case cases[] = {
        {"a", QStringLiteral("Music\\Pop\\a.mp3")},
        {"b", QStringLiteral("Music/Pop/b.mp3")},
        {"c", QStringLiteral("//Music//Pop/c.mp3")},
        {"d", std::nullopt},
        {"e", QStringLiteral("Music/Pop/e.mp3"), QStringLiteral("S1"), QStringLiteral("other")},
        {"f", QStringLiteral("Music/Pop/f.mp3"), QStringLiteral("S2")},
        {"g", QStringLiteral("Music/Rock/g.mp3")},
        {"h", QStringLiteral("Music/Pop/Deep/h.mp3")},
        {"i", QStringLiteral("/i.mp3")},
    };
    QList<SongEntity> songs;
    for (const Case& c : cases) {
        SongEntity song = test::LibraryFixture::song(QString::fromLatin1(c.id), QStringLiteral("t"));
        song.path = c.path;
        song.serverId = c.serverId;
        song.sectionId = c.sectionId;
        songs << song;
    }
    // folderRowsOfSongs writes the folder id into the songs it is given, so the untouched copy is
    // kept as input for the one-song derivation that the batch is checked against.
    const QList<SongEntity> asGiven = songs;
    const QList<RowValues> rows = folderRowsOfSongs(songs);

    QHash<QString, FolderRecord> derived;
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const QList<FolderRecord> own = foldersOfSongPath(asGiven[i]);
        // The last folder of a song's own path is the directory that holds the file, and that is
        // the one the song must point to.
        EXPECT_EQ(songs[i].folderId, own.last().id) << cases[i].id;
        for (const FolderRecord& folder : own)
            derived.insert(*folder.id, folder);
    }
    QStringList ids;
    for (const RowValues& row : rows) {
        const QString id = row.value(QStringLiteral("_id")).toString();
        ids << id;
        // Stops here on an unknown id, because value() would otherwise return a default record and
        // the comparisons below would fail for a misleading reason.
        ASSERT_TRUE(derived.contains(id)) << id.toStdString();
        const RowValues expected = folderRowFields(derived.value(id));
        EXPECT_EQ(row.columns, expected.columns);
        EXPECT_EQ(row.values, expected.values) << id.toStdString();
    }
    // Song a brings three folders; b, c and d add none; e and f bring three each for their own
    // section or server; g adds Rock, h adds Deep and i adds none, which makes 11 rows.
    EXPECT_EQ(ids, (QStringList{"S1_default_/", "S1_default_/Music", "S1_default_/Music/Pop", "S1_other_/",
                                "S1_other_/Music", "S1_other_/Music/Pop", "S2_default_/", "S2_default_/Music",
                                "S2_default_/Music/Pop", "S1_default_/Music/Rock", "S1_default_/Music/Pop/Deep"}));
}

TEST_F(PlaylistFolderQueries, FoldersAreStoredOnceAndListedByParent)
{
    SongEntity a = song(QStringLiteral("a"), QStringLiteral("A"));
    a.path = QStringLiteral("C:\\Music\\Pop\\a.mp3");
    SongEntity b = song(QStringLiteral("b"), QStringLiteral("B"));
    b.path = QStringLiteral("C:/Music/Été/b.mp3");
    SongEntity c = song(QStringLiteral("c"), QStringLiteral("C"));

    const auto withFolders = test::awaitTask(folders.saveFoldersOfSongs({a, b, c}));
    // The songs come back in the order given, each with its folder id set; a, b and c themselves
    // stay unchanged. Song c ends up in the root.
    EXPECT_EQ(withFolders[0].folderId, QStringLiteral("S1_default_/C:/Music/Pop"));
    EXPECT_EQ(withFolders[2].folderId, QStringLiteral("S1_default_/"));
    // A second run leaves the rows as they are.
    test::awaitTask(folders.saveFoldersOfSongs({a, b}));
    test::RawSqlite file(databasePath());
    // Song a gives the root, C:, Music and Pop; b shares the first three and adds Été, so there
    // are five rows, and the second save adds none.
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT count(*) FROM folder")).toInt(), 5);

    // Without a folder filter the listing is the root alone, even when a keyword does not match
    // it. With one, it is the direct children of that folder.
    EXPECT_EQ(folderPaths(test::awaitTask(folders.queryFolders({}))), QStringList{"/"});
    EXPECT_EQ(folderPaths(test::awaitTask(folders.queryFolders({{FilterType::keyword, QStringLiteral("zzz")}}))),
              QStringList{"/"});
    const ListFilters music = {{FilterType::folder, QStringLiteral("S1_default_/C:/Music")}};
    EXPECT_EQ(folderPaths(test::awaitTask(folders.queryFolders(music))),
              (QStringList{"/C:/Music/Pop", "/C:/Music/Été"}));
    // The keyword must match regardless of case beyond ASCII: "ÉT" finds "Été", which SQLite's
    // built-in LIKE would not do, as it folds ASCII letters only.
    EXPECT_EQ(folderPaths(test::awaitTask(
                  folders.queryFolders(music + ListFilters{{FilterType::keyword, QStringLiteral("ÉT")}}))),
              QStringList{"/C:/Music/Été"});
    EXPECT_EQ(test::awaitTask(folders.queryFolderById(QStringLiteral("S1_default_/C:")))->parentId,
              QStringLiteral("S1_default_/"));
    EXPECT_EQ(test::awaitTask(folders.deleteFoldersOfServer(QStringLiteral("S1"), QStringLiteral("default"))), 5);

    // Grouping needs only the songs, so it still works after the folder rows are deleted. Song a
    // and its copy with a folder id land in one group, b makes the second, and c, whose folder is
    // the root, adds none. The group's path has no leading slash, unlike a folder record's.
    const QList<FolderGroup> groups = folderGroupsOfSongs({a, b, c, withFolders[0]});
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].folderPath, QStringLiteral("C:/Music/Pop"));
    EXPECT_EQ(groups[0].songs.size(), 2);
}

TEST_F(PlaylistFolderQueries, DownloadTaskRows)
{
    DownloadTaskTable tasks(database);
    // Only id, status and minute vary, so a call with the same arguments rebuilds the expected
    // task for a whole comparison. The minute decides which task is the oldest.
    auto task = [](const QString& id, DownloadStatus status, int minute) {
        DownloadTask t;
        t.id = id;
        t.title = id + QStringLiteral("_Ab3dE9");
        t.quality = AudioQuality::origin;
        t.suffix = QStringLiteral("flac");
        t.createTime = QDateTime(QDate(2024, 3, 9), QTime(10, minute));
        t.status = status;
        return t;
    };
    EXPECT_EQ(test::awaitTask(tasks.addDownloadTasks({task(QStringLiteral("subsonic_S1_b"), DownloadStatus::pending, 2),
                                                         task(QStringLiteral("subsonic_S1_a"), DownloadStatus::pending, 1),
                                                         task(QStringLiteral("subsonic_S9_c"), DownloadStatus::failed, 0)})),
              3);
    // Queuing again keeps the existing row.
    EXPECT_EQ(test::awaitTask(tasks.addDownloadTasks({task(QStringLiteral("subsonic_S1_a"), DownloadStatus::paused, 9)})), 1);

    // The next task is the oldest pending one: c was created at minute 0 but has failed, so a at
    // minute 1 comes before b at minute 2. Its status and minute also show that queuing it again
    // as paused at minute 9 changed nothing, although that call returned 1.
    auto next = test::awaitTask(tasks.queryNextDownloadTask());
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, task(QStringLiteral("subsonic_S1_a"), DownloadStatus::pending, 1));

    next->downloadUrl = QStringLiteral("http://127.0.0.1/stream?id=a");
    next->totalBytes = -1;
    next->status = DownloadStatus::failed;
    EXPECT_TRUE(test::awaitTask(tasks.updateDownloadTask(*next)));
    EXPECT_EQ(test::awaitTask(tasks.pauseDownloadTasks()), 1);  // b
    // Resuming covers failed tasks as well as paused ones: b was paused, a and c had failed, hence
    // 3. Pausing by id then touches c alone.
    EXPECT_EQ(test::awaitTask(tasks.resumeDownloadTasks()), 3);
    EXPECT_EQ(test::awaitTask(tasks.pauseDownloadTasks(QStringLiteral("subsonic_S9_c"))), 1);
    const auto all = test::awaitTask(tasks.queryAllDownloadTasks());
    ASSERT_EQ(all.size(), 3);
    // The URL and the size of -1 survive the resume. The list does not follow creation time: a is
    // first and c last, though c was created before both others.
    EXPECT_EQ(all[0].downloadUrl, QStringLiteral("http://127.0.0.1/stream?id=a"));
    EXPECT_EQ(all[0].totalBytes, -1);
    EXPECT_EQ(all[2].status, DownloadStatus::paused);

    // Cancel All removes only the tasks of the server's songs.
    SongQueries songs(database);
    // The songs a and b have to be stored first, because the delete finds its tasks through the
    // server's songs. Task c belongs to no such song and is the one left.
    test::awaitTask(songs.saveSongsWithLocalState({song(QStringLiteral("a"), QStringLiteral("A")), song(QStringLiteral("b"), QStringLiteral("B"))}));
    EXPECT_EQ(test::awaitTask(tasks.deleteDownloadTasksOfServer(QStringLiteral("S1"), QStringLiteral("default"))), 2);
    EXPECT_EQ(test::awaitTask(tasks.countDownloadTasks()), 1);
    EXPECT_TRUE(test::awaitTask(tasks.deleteDownloadTask(QStringLiteral("subsonic_S9_c"))));
    // The row is already gone, so a second delete returns false rather than throwing.
    EXPECT_FALSE(test::awaitTask(tasks.deleteDownloadTask(QStringLiteral("subsonic_S9_c"))));
}
