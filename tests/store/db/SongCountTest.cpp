/*
 * Checks that song totals stay equal to the number of stored rows through every write the tests
 * make. Two tests run a list of writes in order on one database, so each write starts from what
 * the earlier ones left. After each write the reported total is compared with the length of the
 * full list for the same filter, and the second test also compares the counts kept per server and
 * section with counts taken from the rows. The remaining tests cover a file upgraded from before
 * the kept counts and a new, empty file.
 */
#include "store/db/SongQueries.h"
#include "store/db/StaleRows.h"

#include "tests/store/db/LibraryFiles.h"
#include "tests/store/support/KeptSongCounts.h"
#include "tests/store/support/LibraryFixture.h"

#include <QRegularExpression>
#include <functional>
#include <memory>

using namespace vantelo;

namespace {

// The total a page reports must be the number of matching songs after every
// kind of write, also when an earlier page of the same filter remembered it.
class SongCountTest : public test::LibraryFixture {
protected:
    // The same n gives the same song each time, so saving it again replaces the row and a test can
    // rebuild it to get its key. The fields follow different remainders, which spreads the songs
    // over the filters. For n = 4 the rating is 2, the duration 180, the play count 0, the year
    // 1994, the suffix flac, the album al-1 and the artist ar-0.
    static SongEntity variedSong(int n)
    {
        SongEntity entity = song(QStringLiteral("s%1").arg(n), QStringLiteral("Song %1").arg(n));
        entity.rating = n % 3 * 2;
        entity.duration = 100 + n % 7 * 20;
        entity.playCount = n % 4 == 0 ? 0 : n;
        entity.year = 1990 + n % 30;
        entity.suffix = n % 5 == 0 ? QStringLiteral("mp3") : QStringLiteral("flac");
        entity.albumId = QStringLiteral("al-%1").arg(n % 3);
        entity.artistIds = {QStringLiteral("ar-%1").arg(n % 2)};
        if (n % 4 == 1)
            entity.starred = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
        // Comes after the fields are set, so the keys are worked out from their final values.
        computeRowSortKeys(entity);
        return entity;
    }

    // The range includes from and leaves out to: 0 and 40 give s0 to s39.
    static QList<SongEntity> variedSongs(int from, int to)
    {
        QList<SongEntity> list;
        for (int n = from; n < to; ++n)
            list << variedSong(n);
        return list;
    }

    // The plain scope must stay first, because a test reads it with first(). The last two entries
    // drop the section and then the server too, so their totals span several sections.
    static QList<ListFilters> everyFilter()
    {
        const ListFilters scope = {{FilterType::serverId, QStringLiteral("S1")},
                                   {FilterType::sectionId, QStringLiteral("default")}};
        return {
            scope,
            scope + ListFilters{{FilterType::stars, qint64(2)}},
            scope + ListFilters{{FilterType::stars, qint64(2)}, {FilterType::maxDuration, qint64(160)}},
            scope + ListFilters{{FilterType::favorite, true}},
            scope + ListFilters{{FilterType::notPlayed, true}},
            scope + ListFilters{{FilterType::fileType, QStringLiteral("MP3")}},
            scope + ListFilters{{FilterType::decade, DecadeRange{2000, 2009}}},
            scope + ListFilters{{FilterType::album, QStringLiteral("al-1")}},
            scope + ListFilters{{FilterType::artist, QStringLiteral("ar-0")}},
            scope + ListFilters{{FilterType::keyword, QStringLiteral("song 1")}},
            scope + ListFilters{{FilterType::keyword, QStringLiteral("g 2")}, {FilterType::stars, qint64(2)}},
            {{FilterType::serverId, QStringLiteral("S1")}},
            {},
        };
    }

    // Asks for a page of three songs, so for larger results the total can't simply be the number
    // of items returned. The optional is passed on, and a comparison with a number fails if no
    // total was reported.
    std::optional<qint64> reportedTotal(const ListFilters& filters)
    {
        return test::awaitTask(songs.querySongsPage(filters, 1, 3, {SortType::nameAsc}, MusicServerType::subsonic)).total;
    }

    // Size 0 fetches the whole list, which makes its length an independent count to hold the total
    // against.
    qsizetype matchingSongs(const ListFilters& filters)
    {
        return test::awaitTask(songs.querySongsPage(filters, 1, 0, {SortType::nameAsc}, MusicServerType::subsonic))
            .items.size();
    }

    // Tied to the fixture's database object; the upgrade test has to assign a new one after it
    // rebuilds that object.
    SongQueries songs{database};
};

// The queries serve the usual writes, and the path lets a write open its own connection to the
// same file.
struct Write {
    const char* name;
    std::function<void(SongQueries&, const QString& databasePath)> run;
};

} // namespace

// Each write moves songs into or out of some filter. A total remembered from before the write
// would then be wrong, and the comparison after it would show that.
TEST_F(SongCountTest, TotalsFollowEveryKindOfWrite)
{
    test::awaitTask(songs.saveSongsWithLocalState(variedSongs(0, 40)));
    // Songs of servers and sections that sort before and after the listed one.
    QList<SongEntity> elsewhere;
    for (const auto& [server, section] : {std::pair{"S0", "default"}, std::pair{"S9", "default"},
                                          std::pair{"S1", "a-section"}, std::pair{"S1", "z-section"}}) {
        for (int n = 0; n < 3; ++n) {
            SongEntity entity = song(QStringLiteral("%1-%2").arg(QString::fromLatin1(section)).arg(n),
                                     QStringLiteral("Elsewhere"), QString::fromLatin1(server));
            entity.sectionId = QString::fromLatin1(section);
            elsewhere << entity;
        }
    }
    test::awaitTask(songs.saveSongsWithLocalState(elsewhere));
    // The order counts. s2 starts unstarred (2 % 4 is 2) and gains a star, while s13 starts
    // starred (13 % 4 is 1) and loses it. s13 lies outside s0 to s9, whose stars the replacing
    // write has already cleared.
    const QList<Write> writes = {
        {"new songs", [](SongQueries& q, const QString&) { test::awaitTask(q.saveSongsWithLocalState(variedSongs(40, 52))); }},
        {"songs replaced with other values",
         [](SongQueries& q, const QString&) {
             // Rewrites s0 to s9 with one rating, no star and one file type, so the totals for
             // stars, favorites and mp3 all change without a change in the number of rows.
             QList<SongEntity> changed = variedSongs(0, 10);
             for (SongEntity& entity : changed) {
                 entity.rating = 2;
                 entity.starred.reset();
                 entity.suffix = QStringLiteral("mp3");
             }
             test::awaitTask(q.saveSongsWithLocalState(changed));
         }},
        {"rows written without local state",
         [](SongQueries& q, const QString&) { test::awaitTask(q.saveSongs(variedSongs(52, 60))); }},
        {"a play",
         [](SongQueries& q, const QString&) {
             // 4 % 4 is 0, so s4 was saved as not played; this play takes it out of the notPlayed
             // filter.
             SongEntity played = variedSong(4);
             played.playCount = 1;
             test::awaitTask(q.updateSongRow(played));
         }},
        {"star", [](SongQueries& q, const QString&) { test::awaitTask(q.starSongRow(QStringLiteral("s2"), QStringLiteral("S1"))); }},
        {"unstar",
         [](SongQueries& q, const QString&) { test::awaitTask(q.unstarSongRow(QStringLiteral("s13"), QStringLiteral("S1"))); }},
        {"removed on the server",
         [](SongQueries& q, const QString&) {
             test::awaitTask(q.deleteSongRowsByItemId(QStringLiteral("s20"), QStringLiteral("S1"), std::nullopt));
         }},
        {"deleted by key",
         [](SongQueries& q, const QString&) {
             // The songs are rebuilt only for their row keys, which depend on n alone.
             test::awaitTask(q.deleteSongRowsByKeys({variedSong(21).rowId, variedSong(22).rowId}));
         }},
        {"written by another connection",
         [](SongQueries&, const QString& path) {
             // Goes past SongQueries on a connection of its own. s30 had rating 0 and 30 plays, so
             // it now enters both the stars and the notPlayed filters.
             test::RawSqlite(path).exec(QStringLiteral("UPDATE song SET rating = 2, play_count = 0 WHERE item_id = 's30'"));
         }},
        {"section emptied",
         [](SongQueries& q, const QString&) {
             // Must stay the last write, since the check after the loop expects this section to be
             // empty.
             test::awaitTask(q.deleteSongsOfServer(QStringLiteral("S1"), QStringLiteral("default")));
         }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        // Asks for each total before the write, so that there is an earlier answer which the write
        // has to make outdated.
        for (const ListFilters& filters : everyFilter())
            reportedTotal(filters);
        write.run(songs, databasePath());
        for (qsizetype at = 0; at < everyFilter().size(); ++at) {
            SCOPED_TRACE(at);
            const ListFilters filters = everyFilter().at(at);
            EXPECT_EQ(reportedTotal(filters), qint64(matchingSongs(filters)));
        }
    }
    EXPECT_EQ(reportedTotal(everyFilter().first()), qint64(0));
}

// Compares the table of kept counts with the rows after each write, then checks that
// countLocalSongs and the page totals agree with them.
TEST_F(SongCountTest, KeptSectionCountsEqualCountingTheRowsAfterEveryKindOfWrite)
{
    // Changes where a song belongs and rebuilds its key, giving the local state the same key;
    // localSong must be set. The key holds the server and the id but not the section, so a move
    // between sections of one server keeps the key and replaces the row.
    const auto inSection = [](SongEntity entity, const char* server, const char* section) {
        entity.serverId = QString::fromLatin1(server);
        entity.sectionId = QString::fromLatin1(section);
        entity.rowId = QStringLiteral("subsonic_%1_%2").arg(entity.serverId, entity.id);
        entity.localSong->rowId = entity.rowId;
        return entity;
    };
    // Marks the songs as written by one run, so that a sweep for that run can tell them from the
    // rows it should delete.
    const auto sync = [](QList<SongEntity> list, const char* runId) {
        for (SongEntity& entity : list)
            entity.syncId = QString::fromLatin1(runId);
        return list;
    };
    struct KeptWrite {
        const char* name;
        std::function<void(SongQueries&, LibraryDatabase&, test::RawSqlite&)> run;
    };
    const QList<KeptWrite> writes = {
        {"new songs in several servers and sections",
         [&](SongQueries& q, LibraryDatabase&, test::RawSqlite&) {
             test::awaitTask(q.saveSongsWithLocalState(variedSongs(0, 40)));
             QList<SongEntity> elsewhere;
             // Numbers from 100, 200 and 300 keep these ids apart from the s0 to s49 used by the
             // other writes.
             for (int n = 0; n < 5; ++n) {
                 elsewhere << inSection(variedSong(100 + n), "S0", "default")
                           << inSection(variedSong(200 + n), "S1", "a-section")
                           << inSection(variedSong(300 + n), "S9", "z-section");
             }
             test::awaitTask(q.saveSongsWithLocalState(elsewhere));
         }},
        {"songs replaced with other values",
         [&](SongQueries& q, LibraryDatabase&, test::RawSqlite&) {
             test::awaitTask(q.saveSongsWithLocalState(variedSongs(0, 10)));
         }},
        {"rows written without local state, new and replaced",
         [&](SongQueries& q, LibraryDatabase&, test::RawSqlite&) { test::awaitTask(q.saveSongs(variedSongs(35, 50))); }},
        {"songs replaced into another section",
         [&](SongQueries& q, LibraryDatabase&, test::RawSqlite&) {
             test::awaitTask(q.saveSongsWithLocalState(
                 {inSection(variedSong(1), "S1", "a-section"), inSection(variedSong(2), "S1", "a-section")}));
         }},
        {"a song moved to another server and section by an update",
         [&](SongQueries&, LibraryDatabase&, test::RawSqlite& raw) {
             // Server and section change in one update, so one count must go down and another up
             // by the same song.
             raw.exec(QStringLiteral("UPDATE song SET server_id = 'S0', section_id = 'b-section' WHERE item_id = 's3'"));
             // Names section_id in the update but leaves its value alone, so no count may change.
             raw.exec(QStringLiteral("UPDATE song SET section_id = section_id, title = 'same section' WHERE item_id = 's4'"));
         }},
        {"a play and a star",
         [&](SongQueries& q, LibraryDatabase&, test::RawSqlite&) {
             SongEntity played = variedSong(5);
             played.playCount = 9;
             test::awaitTask(q.updateSongRow(played));
             test::awaitTask(q.starSongRow(QStringLiteral("s6"), QStringLiteral("S1")));
         }},
        {"deleted by item and by key",
         [&](SongQueries& q, LibraryDatabase&, test::RawSqlite&) {
             test::awaitTask(q.deleteSongRowsByItemId(QStringLiteral("s20"), QStringLiteral("S1"), std::nullopt));
             test::awaitTask(q.deleteSongRowsByKeys({variedSong(21).rowId, variedSong(22).rowId}));
         }},
        {"a run that rewrote some songs sweeps the rest of its section",
         [&](SongQueries& q, LibraryDatabase& database, test::RawSqlite&) {
             // Stamps s30 to s44 with run-2; the sweep that follows removes the songs of
             // S1/default without that mark, and their count must shrink by as many.
             test::awaitTask(q.saveSongsWithLocalState(sync(variedSongs(30, 45), "run-2")));
             test::awaitTask(StaleRows(database).deleteStaleRows(SyncedTable::song, QStringLiteral("run-2"),
                                                                 QStringLiteral("S1"), QStringLiteral("default")));
         }},
        {"a write rolled back",
         [&](SongQueries&, LibraryDatabase&, test::RawSqlite& raw) {
             // The delete and the move both touch the counts inside the transaction, so the
             // rollback has to restore the counts together with the rows.
             raw.exec(QStringLiteral("BEGIN"));
             raw.exec(QStringLiteral("DELETE FROM song WHERE server_id = 'S1'"));
             raw.exec(QStringLiteral("UPDATE song SET section_id = 'c-section'"));
             raw.exec(QStringLiteral("ROLLBACK"));
         }},
        {"a server removed",
         [&](SongQueries& q, LibraryDatabase&, test::RawSqlite&) {
             test::awaitTask(q.deleteSongsOfServer(QStringLiteral("S9"), std::nullopt));
         }},
        {"a section emptied, then filled again",
         [&](SongQueries& q, LibraryDatabase&, test::RawSqlite&) {
             // Brings the count down to nothing and then up to three, so counting must start again
             // for a section that had been emptied.
             test::awaitTask(q.deleteSongsOfServer(QStringLiteral("S1"), QStringLiteral("default")));
             test::awaitTask(q.saveSongs(variedSongs(0, 3)));
         }},
    };
    // One raw connection stays open for the whole list of writes; it makes some of them and reads
    // the counts after each.
    test::RawSqlite raw(databasePath());
    for (const KeptWrite& write : writes) {
        SCOPED_TRACE(write.name);
        write.run(songs, database, raw);
        settleDatabase();
        const QStringList counted = raw.lines(test::countedSongLines());
        // Both sides are lines such as "S1/default=30"; joined, a mismatch prints the full set of
        // counts.
        EXPECT_EQ(raw.lines(test::keptSongCountLines()).join(u' '), counted.join(u' '));
        EXPECT_EQ(raw.scalar(QStringLiteral("select count(*) from song_scope_count where songs < 0")).toInt(), 0);
        for (const QString& line : counted) {
            // Splits "S1/default=30" into the server S1, the section default and the count 30.
            const QStringList parts = line.split(QRegularExpression(QStringLiteral("[/=]")));
            EXPECT_EQ(test::awaitTask(songs.countLocalSongs(parts[0], parts[1])), parts[2].toLongLong()) << line.toStdString();
        }
        // Without a section filter the total has to add up several kept counts, for all servers
        // here and for S1 alone below.
        EXPECT_EQ(reportedTotal({}), qint64(matchingSongs({})));
        EXPECT_EQ(reportedTotal({{FilterType::serverId, QStringLiteral("S1")}}),
                  qint64(matchingSongs({{FilterType::serverId, QStringLiteral("S1")}})));
    }
}

// Takes the counting objects out of a filled file, sets the version back and opens it again. The
// upgrade must count the rows already there and also put back what keeps the counts current.
TEST_F(SongCountTest, AnUpgradedFileCountsItsSongsAndKeepsCountingThem)
{
    QList<SongEntity> stored = variedSongs(0, 30);
    for (int n = 0; n < 4; ++n) {
        SongEntity other = song(QStringLiteral("o%1").arg(n), QStringLiteral("Other"), QStringLiteral("S2"));
        other.sectionId = QStringLiteral("music");
        stored << other;
    }
    test::awaitTask(songs.saveSongsWithLocalState(stored));
    settleDatabase();
    // Rebuilds the fixture's database in place: ending the object lets go of the file before it is
    // altered, and a new one must stand there because the fixture destroys that member at the end.
    std::destroy_at(&database);
    std::construct_at(&database);
    // Queries made for the closed database refuse to run: make them anew.
    songs = SongQueries{database};
    {
        // The file as the version before the kept counts left it.
        test::RawSqlite raw(databasePath());
        for (const char* statement :
             {"DROP TRIGGER song_count_insert", "DROP TRIGGER song_count_delete", "DROP TRIGGER song_count_move",
              "DROP TABLE song_scope_count", "PRAGMA user_version = 32"})
            raw.exec(QString::fromLatin1(statement));
    }
    test::awaitTask(database.open(databasePath()));
    test::RawSqlite raw(databasePath());
    // The 30 songs of S1 and the 4 of S2 were stored before the upgrade, so these counts can only
    // come from the rows.
    EXPECT_EQ(raw.lines(test::keptSongCountLines()).join(u' '), QStringLiteral("S1/default=30 S2/music=4"));
    EXPECT_EQ(reportedTotal({{FilterType::serverId, QStringLiteral("S2")}, {FilterType::sectionId, QStringLiteral("music")}}),
              4);
    // One delete and two new songs after the upgrade show that counting goes on: S2/music falls
    // from 4 to 3 and S1/default rises from 30 to 32.
    test::awaitTask(songs.deleteSongRowsByItemId(QStringLiteral("o1"), QStringLiteral("S2"), std::nullopt));
    test::awaitTask(songs.saveSongs(variedSongs(30, 32)));
    settleDatabase();
    EXPECT_EQ(raw.lines(test::keptSongCountLines()).join(u' '), QStringLiteral("S1/default=32 S2/music=3"));
}

// With no rows in the count table, the totals must still be reported as 0, not left unset.
TEST_F(SongCountTest, ANewFileStartsWithNoKeptCounts)
{
    test::RawSqlite raw(databasePath());
    EXPECT_EQ(raw.scalar(QStringLiteral("select count(*) from song_scope_count")).toInt(), 0);
    EXPECT_EQ(reportedTotal({}), 0);
    EXPECT_EQ(reportedTotal(everyFilter().first()), 0);
}
