/*
 * Exercises SongQueries against a real library database: songs are written through it, read back,
 * and compared by item id, row count or thrown error. The helper in the fixture class writes a
 * numbered run of songs and hands back the same entities, which later steps change and save again.
 * Tests run top to bottom on one database, so a count near the end depends on the writes and
 * deletes before it. Where content has to change or break outside SongQueries, a separate raw
 * SQLite connection to the same file does it. Tasks are waited for one by one, so no two of them
 * overlap.
 */
#include "store/db/SongQueries.h"
#include "store/db/StaleRows.h"

#include "tests/store/db/LibraryFiles.h"
#include "tests/store/support/LibraryFixture.h"

using namespace vantelo;

namespace {

class SongQueriesTest : public test::LibraryFixture {
protected:
    // Songs "s0".."s{n-1}" created one day apart (s0 oldest), titles "Song 0"...
    QList<SongEntity> saveNumberedSongs(int count, const QString& serverId = QStringLiteral("S1"))
    {
        // The returned entities still hold their local state, so callers can change one and save
        // it again as a whole row.
        QList<SongEntity> list;
        for (int i = 0; i < count; ++i) {
            SongEntity entity = song(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i), serverId);
            // One day between songs leaves no ties in creation time, which gives both sort
            // directions exactly one right answer: s3 is from 4 January at noon.
            entity.createTime = QDateTime(QDate(2024, 1, 1).addDays(i), QTime(12, 0));
            // The keys are set on the entity itself, so the returned copies carry them too, not
            // just the stored rows.
            computeRowSortKeys(entity);
            list << entity;
        }
        test::awaitTask(songs.saveSongsWithLocalState(list));
        return list;
    }

    // Keeps the order of the list, so comparing the result checks the sort order as well as the
    // content.
    static QStringList ids(const QList<SongEntity>& list)
    {
        QStringList result;
        for (const SongEntity& entity : list)
            result << entity.id;
        return result;
    }

    SongQueries songs{database};
};

} // namespace

TEST_F(SongQueriesTest, PagesCountsAndSorts)
{
    saveNumberedSongs(12);
    saveNumberedSongs(3, QStringLiteral("S2"));
    const ListFilters server1 = {{FilterType::serverId, QStringLiteral("S1")}};

    // Page numbers start at 1: page 2 of size 5 skips five rows and gives s5 to s9. The total of
    // 12 leaves out the three songs of S2, so it counts under the same filter as the page.
    auto page = test::awaitTask(songs.querySongsPage(server1, 2, 5, {SortType::addTimeAsc}, MusicServerType::subsonic));
    EXPECT_EQ(ids(page.items), (QStringList{"s5", "s6", "s7", "s8", "s9"}));
    EXPECT_EQ(page.total, 12);
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.pageSize, 5);

    // The last page is short: 12 songs less the 10 before it leave two.
    page = test::awaitTask(songs.querySongsPage(server1, 3, 5, {SortType::addTimeAsc}, MusicServerType::subsonic));
    EXPECT_EQ(ids(page.items), (QStringList{"s10", "s11"}));

    // Page size 0: everything, still counted.
    page = test::awaitTask(songs.querySongsPage({}, 1, 0, {SortType::idDesc}, MusicServerType::subsonic));
    EXPECT_EQ(page.items.size(), 15);
    EXPECT_EQ(page.total, 15);
    // The id sort goes by row id, not item id. By item id s9 would come first; by row id the S2
    // rows follow all S1 rows, and s2 is the last of those.
    EXPECT_EQ(page.items.first().rowId, QStringLiteral("subsonic_S2_s2"));

    // The count follows writes, through this database or another connection.
    SongEntity extra = song(QStringLiteral("extra"), QStringLiteral("Extra"));
    test::awaitTask(songs.saveSongsWithLocalState({extra}));
    EXPECT_EQ(test::awaitTask(songs.querySongsPage(server1, 2, 5, {}, MusicServerType::subsonic)).total, 13);
    // This delete goes through its own connection, so a total remembered from the last query and
    // refreshed just on writes through this database would still say 13.
    test::RawSqlite(databasePath()).exec(QStringLiteral("DELETE FROM song WHERE item_id = 'extra'"));
    EXPECT_EQ(test::awaitTask(songs.querySongsPage(server1, 2, 5, {}, MusicServerType::subsonic)).total, 12);

    // No sort: newest first.
    page = test::awaitTask(songs.querySongsPage(server1, 1, 2, {}, MusicServerType::subsonic));
    EXPECT_EQ(ids(page.items), (QStringList{"s11", "s10"}));

    // Titles sort by number through the padded sort key.
    page = test::awaitTask(songs.querySongsPage(server1, 1, 3, {SortType::nameDesc}, MusicServerType::subsonic));
    // As plain text "Song 9" is greater than "Song 11" and would lead a descending list. With
    // padded numbers 00011 is greater than 00009.
    EXPECT_EQ(ids(page.items), (QStringList{"s11", "s10", "s9"}));

    // Random order can't be predicted, so just the number of rows is compared: mixing it with
    // another sort must neither drop nor repeat songs to change the 12.
    page = test::awaitTask(songs.querySongsPage(server1, 1, 0, {SortType::nameAsc, SortType::random},
                                                   MusicServerType::subsonic));
    EXPECT_EQ(page.items.size(), 12);

    // A keyword counts its matches in the same scan, also past the last page.
    const ListFilters keyword = server1 + ListFilters{{FilterType::keyword, QStringLiteral("SONG 1")}};
    // "SONG 1" matches as a part of the title and in any case: Song 1, Song 10 and Song 11. Two
    // fit on the first page and the total is 3.
    page = test::awaitTask(songs.querySongsPage(keyword, 1, 2, {SortType::addTimeAsc}, MusicServerType::subsonic));
    EXPECT_EQ(ids(page.items), (QStringList{"s1", "s10"}));
    EXPECT_EQ(page.total, 3);
    // Page 3 of size 2 starts after four rows, beyond the three matches. The page is empty, yet
    // the total must still come back, so it can't be taken from the returned rows alone.
    page = test::awaitTask(songs.querySongsPage(keyword, 3, 2, {SortType::addTimeAsc}, MusicServerType::subsonic));
    EXPECT_TRUE(page.items.isEmpty());
    EXPECT_EQ(page.total, 3);

    page = test::awaitTask(songs.querySongsPage({{FilterType::keyword, QStringLiteral("nothing like it")}}, 1, 10,
                                                   {}, MusicServerType::subsonic));
    EXPECT_TRUE(page.items.isEmpty());
    EXPECT_EQ(page.total, 0);
}

TEST_F(SongQueriesTest, FiltersFindNonAsciiCaseAndStars)
{
    SongEntity a = song(QStringLiteral("a"), QStringLiteral("ÉTÉ INDIEN"));
    // The ratings 8 and 4 are chosen for the stars filter below: one is the doubled value of four
    // stars, the other the plain value.
    a.rating = 8;
    a.starred = QDateTime(QDate(2024, 2, 2), QTime(1, 2));
    SongEntity b = song(QStringLiteral("b"), QStringLiteral("Winter"));
    b.artists = {QStringLiteral("Zoë")};
    b.rating = 4;
    test::awaitTask(songs.saveSongsWithLocalState({a, b}));

    // SQLite's built-in case folding covers ASCII alone, so finding "ÉTÉ" by "été" needs text that
    // was folded before it reached the comparison.
    auto found = test::awaitTask(
        songs.querySongsPage({{FilterType::keyword, QStringLiteral("été")}}, 1, 10, {}, MusicServerType::subsonic));
    EXPECT_EQ(ids(found.items), QStringList{"a"});
    // Song b has the title "Winter", so this hit comes from its artist: the keyword looks beyond
    // titles.
    found = test::awaitTask(
        songs.querySongsPage({{FilterType::keyword, QStringLiteral("ZOË")}}, 1, 10, {}, MusicServerType::subsonic));
    EXPECT_EQ(ids(found.items), QStringList{"b"});
    // For this server type four stars mean a stored rating of 8. Comparing the number unscaled
    // would find b, with its rating of 4, instead. The scale follows the server type passed to the
    // query.
    found = test::awaitTask(
        songs.querySongsPage({{FilterType::stars, qint64(4)}}, 1, 10, {}, MusicServerType::jellyfin));
    EXPECT_EQ(ids(found.items), QStringList{"a"});
    // A song is a favorite when it has a starred time; there is no separate flag to set.
    found = test::awaitTask(
        songs.querySongsPage({{FilterType::favorite, true}}, 1, 10, {}, MusicServerType::subsonic));
    EXPECT_EQ(ids(found.items), QStringList{"a"});

    // Despite its name this search also matches artists: "zoë" occurs in b's artist list and not
    // in its title. Without a section it covers the whole server.
    EXPECT_EQ(ids(test::awaitTask(songs.searchSongsByTitle(QStringLiteral("zoë"), QStringLiteral("S1"), std::nullopt))),
              QStringList{"b"});
    EXPECT_TRUE(test::awaitTask(songs.searchSongsByTitle(QStringLiteral("zoë"), QStringLiteral("S1"),
                                                            QStringLiteral("other section")))
                    .isEmpty());
}

TEST_F(SongQueriesTest, StarsQueueOrderAndLyricOffsets)
{
    const auto list = saveNumberedSongs(3);
    // The result is the number of rows changed, so 1 confirms that the song was found by item id
    // and server together.
    EXPECT_EQ(test::awaitTask(songs.starSongRow(QStringLiteral("s1"), QStringLiteral("S1"))), 1);
    EXPECT_TRUE(test::awaitTask(songs.querySongByServerItemId(QStringLiteral("S1"), QStringLiteral("s1")))->starred);
    EXPECT_EQ(test::awaitTask(songs.unstarSongRow(QStringLiteral("s1"), QStringLiteral("S1"))), 1);
    EXPECT_FALSE(test::awaitTask(songs.querySongByServerItemId(QStringLiteral("S1"), QStringLiteral("s1")))->starred);

    // The position in this list becomes the queue order, so s2 comes before s0 although it was
    // created later. An id without local state is skipped and does not fail the save.
    test::awaitTask(songs.saveQueueOrder({list[2].rowId, list[0].rowId, QStringLiteral("no local state")}));
    EXPECT_EQ(ids(test::awaitTask(songs.queryQueuedSongs())), (QStringList{"s2", "s0"}));
    // Saving replaces the whole queue: songs missing from the new list lose their place, so an
    // empty list clears it.
    test::awaitTask(songs.saveQueueOrder({}));
    EXPECT_TRUE(test::awaitTask(songs.queryQueuedSongs()).isEmpty());

    EXPECT_EQ(test::awaitTask(songs.saveLyricsOffset(list[0].rowId, 500, QStringLiteral("lyrics"))), 1);
    // Leaving out the lyrics means "keep what is stored", not "clear": the offset goes from 500 to
    // -200 while the text of the first call stays.
    EXPECT_EQ(test::awaitTask(songs.saveLyricsOffset(list[0].rowId, -200)), 1);
    const LocalSong local = *test::awaitTask(songs.queryLocalSongById(list[0].rowId));
    EXPECT_EQ(local.lyricOffset, -200);
    EXPECT_EQ(local.savedLyrics, QStringLiteral("lyrics"));
    // An unknown row id changes nothing and gives 0. Saving found lyrics, in the next test, makes
    // the missing state instead.
    EXPECT_EQ(test::awaitTask(songs.saveLyricsOffset(QStringLiteral("unknown"), 1)), 0);
}

// Found lyrics touch nothing else of the song's local state: a download that
// finished after the song was read keeps its path.
TEST_F(SongQueriesTest, SavedLyricsAloneAreWrittenAndAMissingStateIsMade)
{
    const auto list = saveNumberedSongs(1);
    // A copy is changed and saved, so list[0] keeps the older state without the path, like a
    // caller that read the song before the download finished.
    LocalSong downloaded = *list[0].localSong;
    downloaded.cachedFilePath = QStringLiteral("Band/Song.flac");
    downloaded.lyricOffset = 300;
    test::awaitTask(songs.saveLocalSong(downloaded));
    test::awaitTask(songs.saveSavedLyrics(list[0].rowId, QStringLiteral("[00:01.00]found")));
    const LocalSong kept = *test::awaitTask(songs.queryLocalSongById(list[0].rowId));
    EXPECT_EQ(kept.savedLyrics, QStringLiteral("[00:01.00]found"));
    EXPECT_EQ(kept.cachedFilePath, QStringLiteral("Band/Song.flac"));
    EXPECT_EQ(kept.lyricOffset, 300);

    // No song with this row id was saved, so a local state can exist ahead of its song.
    test::awaitTask(songs.saveSavedLyrics(QStringLiteral("subsonic_S1_new"), QStringLiteral("x")));
    const LocalSong made = *test::awaitTask(songs.queryLocalSongById(QStringLiteral("subsonic_S1_new")));
    EXPECT_EQ(made.savedLyrics, QStringLiteral("x"));
    EXPECT_FALSE(made.cachedFilePath.has_value());
}

TEST_F(SongQueriesTest, LocalStateCachedSongsAndRecommendations)
{
    auto list = saveNumberedSongs(3);
    LocalSong cached = *list[1].localSong;
    cached.cachedFilePath = QStringLiteral("/music/s1.mp3");
    cached.recommendDate = QStringLiteral("2024-03-09");
    // A local state whose song row does not exist. Its file path would make it a cached song if
    // the query looked at local state alone.
    LocalSong orphan;
    orphan.rowId = QStringLiteral("subsonic_S1_gone");
    orphan.cachedFilePath = QStringLiteral("/music/gone.mp3");
    test::awaitTask(songs.saveLocalSongs({cached, orphan}));

    EXPECT_EQ(ids(test::awaitTask(songs.queryCachedSongs(QStringLiteral("S1"), std::nullopt))), QStringList{"s1"});
    EXPECT_EQ(ids(test::awaitTask(songs.queryDailyRecommendedSongs(QStringLiteral("2024-03-09"), QStringLiteral("S1"),
                                                                      QStringLiteral("default")))),
              QStringList{"s1"});
    // The result counts the states written, not the dates removed: s0, s1 and s2 make 3 although
    // s1 alone had a date. The orphan has no song row on S1 and is left out.
    EXPECT_EQ(test::awaitTask(songs.clearRecommendDates(std::nullopt, QStringLiteral("S1"))), 3);
    EXPECT_TRUE(test::awaitTask(songs.queryDailyRecommendedSongs(QStringLiteral("2024-03-09"),
                                                                    QStringLiteral("S1"), std::nullopt))
                    .isEmpty());

    // The orphan state is kept but no song query returns it.
    EXPECT_EQ(test::awaitTask(songs.queryLocalSongsByIds({orphan.rowId, list[1].rowId})).size(), 2);

    SongEntity fresh = song(QStringLiteral("new"), QStringLiteral("New"));
    fresh.localSong.reset();
    // An unsaved song gets a new state under its own row id, in the returned entity. It is not
    // stored: the final delete below finds 3 states, and a stored one would make it 4.
    EXPECT_EQ(test::awaitTask(songs.ensureLocalSongState(fresh)).localSong->rowId, fresh.rowId);
    // A song that lost its state in memory gets the stored one back, with its path. A blank state
    // here would make a cached song look as if it had no file.
    SongEntity known = list[1];
    known.localSong.reset();
    EXPECT_EQ(test::awaitTask(songs.ensureLocalSongState(known)).localSong->cachedFilePath,
              QStringLiteral("/music/s1.mp3"));

    // The second id is compared as plain text and matches no row. Read as SQL it would match every
    // row, and the result would be 4 instead of 1.
    EXPECT_EQ(test::awaitTask(songs.deleteLocalSongsByIds({orphan.rowId, QStringLiteral("x' OR '1'='1")})), 1);
    // Four states were stored, for s0, s1, s2 and the orphan; with the orphan gone three are left.
    EXPECT_EQ(test::awaitTask(songs.deleteAllLocalSongs()), 3);

    // This save demands a local state on each song and throws without one. Use saveSongs for
    // entities that carry none.
    SongEntity withoutState = song(QStringLiteral("z"), QStringLiteral("Z"));
    withoutState.localSong.reset();
    EXPECT_THROW(test::awaitTask(songs.saveSongsWithLocalState({withoutState})), DatabaseError);
}

TEST_F(SongQueriesTest, IdsWithQuotesAndImportMatching)
{
    // Both kinds of quote in the id, and backslashes in the path below, must reach the database
    // and come back unchanged.
    SongEntity quoted = song(QStringLiteral("O'Brien \"live\""), QStringLiteral("Danny Boy"));
    quoted.artists = {QStringLiteral("Sinéad"), QStringLiteral("The Band")};
    quoted.path = QStringLiteral("C:\\Music\\boy.mp3");
    quoted.createTime = QDateTime(QDate(2024, 1, 2), QTime(0, 0));
    SongEntity other = song(QStringLiteral("2"), QStringLiteral("Danny Boy"));
    other.artists = {QStringLiteral("The Bandits")};
    other.createTime = QDateTime(QDate(2024, 1, 3), QTime(0, 0));
    test::awaitTask(songs.saveSongsWithLocalState({quoted, other}));

    // The rows come newest first, not in the order of the ids asked for: song 2 is a day younger
    // than the quoted one.
    EXPECT_EQ(ids(test::awaitTask(songs.querySongsByServerItemIds(QStringLiteral("S1"), {quoted.id, QStringLiteral("2")}))),
              (QStringList{"2", quoted.id}));
    // An empty id list finds nothing; it does not mean "no restriction".
    EXPECT_TRUE(test::awaitTask(songs.querySongsByServerItemIds(QStringLiteral("S1"), {})).isEmpty());
    EXPECT_EQ(test::awaitTask(songs.querySongByKey(quoted.rowId))->id, quoted.id);
    EXPECT_EQ(test::awaitTask(songs.querySongsWithLocalStateWhere(QStringLiteral("_id"), quoted.rowId)).size(), 1);

    // An artist matches as a whole "/"-list entry, not as part of a name.
    EXPECT_EQ(ids(test::awaitTask(songs.matchImportedSong(QStringLiteral("The Band"), std::nullopt,
                                                             QStringLiteral("Danny Boy"), QStringLiteral("S1")))),
              QStringList{quoted.id});
    // Without artist and path the title decides alone, so both songs match.
    EXPECT_EQ(test::awaitTask(songs.matchImportedSong(std::nullopt, std::nullopt, QStringLiteral("Danny Boy"),
                                                         QStringLiteral("S1")))
                  .size(),
              2);
    // An equal path is enough by itself: neither the artist nor the title given here belongs to
    // the song.
    EXPECT_EQ(ids(test::awaitTask(songs.matchImportedSong(QStringLiteral("Nobody"), QStringLiteral("C:\\Music\\boy.mp3"),
                                                             QStringLiteral("x"), QStringLiteral("S1")))),
              QStringList{quoted.id});
}

TEST_F(SongQueriesTest, QueryFailuresAreErrors)
{
    // As raw SQL this text would form a condition that holds for every row. It has to be refused
    // as a column name, even with no songs stored.
    EXPECT_THROW(test::awaitTask(songs.querySongsWithLocalStateWhere(QStringLiteral("1=1 or _id"), 1)),
                 DatabaseError);
    saveNumberedSongs(2);
    // Songs are read together with their local state, so dropping that table breaks song queries
    // too. The failure must reach the caller as an exception; an empty page would look like an
    // empty library.
    test::RawSqlite(databasePath()).exec(QStringLiteral("DROP TABLE local_song"));
    EXPECT_THROW(test::awaitTask(songs.querySongsPage({}, 1, 10, {}, MusicServerType::subsonic)), DatabaseError);
    EXPECT_THROW(test::awaitTask(songs.queryQueuedSongs()), DatabaseError);
}

TEST_F(SongQueriesTest, SavingSongsKeepsLocalStateAndSweepsStaleRows)
{
    auto list = saveNumberedSongs(3);
    test::awaitTask(songs.saveLyricsOffset(list[0].rowId, 250, QStringLiteral("saved")));

    // A later run writes two of the songs again, with their folders.
    QList<SongEntity> again{list[0], list[1]};
    for (SongEntity& entity : again) {
        entity.syncId = QStringLiteral("run-2");
        entity.path = QStringLiteral("Music/A/") + entity.id + QStringLiteral(".mp3");
        // saveSongs accepts entities without local state and must leave the stored one alone, so
        // the lyrics saved above have to survive this write.
        entity.localSong.reset();
    }
    const auto written = test::awaitTask(songs.saveSongs(again));
    // The folder id is derived from server, section and the path without its file name:
    // "Music/A/s0.mp3" gives "S1_default_/Music/A". The returned entities carry it as well as the
    // stored rows.
    EXPECT_EQ(written[0].folderId, QStringLiteral("S1_default_/Music/A"));
    const SongEntity stored = *test::awaitTask(songs.querySongByKey(list[0].rowId));
    EXPECT_EQ(stored.folderId, QStringLiteral("S1_default_/Music/A"));
    EXPECT_EQ(stored.localSong->savedLyrics, QStringLiteral("saved"));

    StaleRows sweep(database);
    // Stale means not written by the given run. The sweep looks inside one server and section, so
    // naming another section removes nothing.
    EXPECT_EQ(test::awaitTask(sweep.deleteStaleRows(SyncedTable::song, QStringLiteral("run-2"), QStringLiteral("S1"),
                                                       QStringLiteral("other section"))),
              0);
    // s0 and s1 now carry "run-2"; s2 was not written again and is the one row to go.
    EXPECT_EQ(test::awaitTask(sweep.deleteStaleRows(SyncedTable::song, QStringLiteral("run-2"), QStringLiteral("S1"),
                                                       QStringLiteral("default"))),
              1);
    EXPECT_FALSE(test::awaitTask(songs.querySongByKey(list[2].rowId)));
    // Each table is swept on its own, and no albums were saved here.
    EXPECT_EQ(test::awaitTask(sweep.deleteStaleRows(SyncedTable::album, QStringLiteral("run-2"), QStringLiteral("S1"),
                                                       QStringLiteral("default"))),
              0);
}

TEST_F(SongQueriesTest, PlaysRewriteTheRowAndDeletesKeepToTheirServerAndSection)
{
    auto list = saveNumberedSongs(3);
    saveNumberedSongs(2, QStringLiteral("S2"));
    // Library so far: s0 to s2 in S1/default, s0 and s1 on S2, and x in S1/other. The counts below
    // follow from this.
    SongEntity elsewhere = song(QStringLiteral("x"), QStringLiteral("Other section"));
    elsewhere.sectionId = QStringLiteral("other");
    test::awaitTask(songs.saveSongsWithLocalState({elsewhere}));
    EXPECT_EQ(test::awaitTask(songs.countLocalSongs(QStringLiteral("S1"), QStringLiteral("default"))), 3);
    EXPECT_EQ(test::awaitTask(songs.countLocalSongs(QStringLiteral("S1"), QStringLiteral("other"))), 1);

    // A play: the whole row is written again, and counts see it at once.
    const ListFilters notPlayed = {{FilterType::serverId, QStringLiteral("S1")}, {FilterType::notPlayed, true}};
    // The filter names a server but no section, so x counts too: three songs and one make 4.
    EXPECT_EQ(test::awaitTask(songs.querySongsPage(notPlayed, 1, 10, {}, MusicServerType::subsonic)).total, 4);
    SongEntity played = list[1];
    played.playCount = 1;
    played.lastPlayTime = QDateTime(QDate(2024, 5, 1), QTime(8, 30));
    // The row is written from the whole entity, so it has to start as a full copy of the song. An
    // entity with just the play fields set would wipe the title.
    EXPECT_EQ(test::awaitTask(songs.updateSongRow(played)), 1);
    const SongEntity stored = *test::awaitTask(songs.querySongByKey(played.rowId));
    EXPECT_EQ(stored.playCount, 1);
    EXPECT_EQ(stored.lastPlayTime, played.lastPlayTime);
    EXPECT_EQ(stored.title, played.title);
    EXPECT_EQ(test::awaitTask(songs.querySongsPage(notPlayed, 1, 10, {}, MusicServerType::subsonic)).total, 3);
    SongEntity unknown = song(QStringLiteral("nowhere"), QStringLiteral("Nowhere"));
    // Updating does not insert: a song that isn't stored gives 0.
    EXPECT_EQ(test::awaitTask(songs.updateSongRow(unknown)), 0);

    // The same server item under another row key replaces the earlier row.
    SongEntity rekeyed = list[2];
    // A song is identified by server and item id as well as by its row key. If the old row stayed,
    // s2 would appear twice and the count would be 4.
    rekeyed.rowId = QStringLiteral("navidrome_S1_s2");
    test::awaitTask(songs.saveSongsWithLocalState({rekeyed}));
    EXPECT_EQ(test::awaitTask(songs.countLocalSongs(QStringLiteral("S1"), QStringLiteral("default"))), 3);
    EXPECT_EQ(test::awaitTask(songs.querySongByServerItemId(QStringLiteral("S1"), QStringLiteral("s2")))->rowId,
              rekeyed.rowId);

    // A song the server no longer has goes from its own server and section only.
    EXPECT_EQ(test::awaitTask(songs.deleteSongRowsByItemId(QStringLiteral("s1"), QStringLiteral("S1"),
                                                              QStringLiteral("other"))),
              0);
    EXPECT_EQ(test::awaitTask(songs.deleteSongRowsByItemId(QStringLiteral("s1"), QStringLiteral("S1"),
                                                              QStringLiteral("default"))),
              1);
    // Item ids repeat across servers, so S2's own s1 must outlive the delete on S1.
    EXPECT_TRUE(test::awaitTask(songs.querySongByServerItemId(QStringLiteral("S2"), QStringLiteral("s1"))));
    EXPECT_EQ(test::awaitTask(songs.deleteSongRowsByItemId(QStringLiteral("s1"), QStringLiteral("S2"), std::nullopt)),
              1);

    // s0 and the rekeyed s2 are left in this section; s1 went above.
    EXPECT_EQ(test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S1"), QStringLiteral("default"))), 2);
    EXPECT_EQ(test::awaitTask(songs.countLocalSongs(QStringLiteral("S1"), QStringLiteral("other"))), 1);
    // No section means every section of the server, which here leaves x alone.
    EXPECT_EQ(test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S1"), std::nullopt)), 1);
    EXPECT_EQ(test::awaitTask(songs.countLocalSongs(QStringLiteral("S2"), QStringLiteral("default"))), 1);
    // Their local state stays (a song that comes back finds it again).
    EXPECT_TRUE(test::awaitTask(songs.queryLocalSongById(list[0].rowId)));
}

TEST_F(SongQueriesTest, ServerAndSectionScopeNarrowsEveryKindOfQuery)
{
    // Two sections of S1 and one of S2, all matching the keyword "Song".
    QList<SongEntity> rows;
    // Row ids are not given here; each song differs by item id, server and section, and the title
    // holds the shared keyword.
    const auto add = [&rows](const char* itemId, const char* serverId, const char* sectionId) {
        SongEntity entity = song(QString::fromLatin1(itemId), QStringLiteral("Song ") + QLatin1String(itemId),
                                 QString::fromLatin1(serverId));
        entity.sectionId = QString::fromLatin1(sectionId);
        rows << entity;
    };
    add("a1", "S1", "A");
    add("a2", "S1", "A");
    add("b1", "S1", "B");
    add("c1", "S2", "A");
    test::awaitTask(songs.saveSongsWithLocalState(rows));

    // One scope and the item ids it must find, listed in sorted order because the found ids are
    // sorted before the comparison.
    struct Case {
        const char* serverId;
        std::optional<QString> sectionId;
        QStringList found;
    };
    // Section A exists on both servers, so S1/A must not return c1. S2/B pairs a server and a
    // section that both exist but share no song, which fails if either condition is dropped.
    const Case cases[] = {
        {"S1", std::nullopt, {"a1", "a2", "b1"}},
        {"S1", QStringLiteral("A"), {"a1", "a2"}},
        {"S1", QStringLiteral("B"), {"b1"}},
        {"S2", QStringLiteral("B"), {}},
        {"S3", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // Names the scope in a failure message, for example "S1/-" when no section is given.
        SCOPED_TRACE(std::string(c.serverId) + "/" + c.sectionId.value_or(QStringLiteral("-")).toStdString());
        QStringList found = ids(test::awaitTask(songs.searchSongsByTitle(QStringLiteral("song"), QString::fromLatin1(c.serverId), c.sectionId)));
        found.sort();
        EXPECT_EQ(found, c.found);
        // Counting takes a section, so the cases without one check the search alone.
        if (c.sectionId) {
            EXPECT_EQ(test::awaitTask(songs.countLocalSongs(QString::fromLatin1(c.serverId), *c.sectionId)),
                      c.found.size());
        }
    }

    // Deletes keep to the scope too: a section alone, then a whole server.
    EXPECT_EQ(test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S1"), QStringLiteral("B"))), 1);
    EXPECT_EQ(test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S2"), std::nullopt)), 1);
    // Page size 0 without filters lists whatever is left on any server, so a delete that went too
    // far or not far enough shows here.
    QStringList left = ids(test::awaitTask(songs.querySongsPage({}, 1, 0, {SortType::idAsc}, MusicServerType::subsonic)).items);
    left.sort();
    EXPECT_EQ(left, (QStringList{"a1", "a2"}));
}
