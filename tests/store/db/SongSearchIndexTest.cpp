// Keyword searches through the song search index must give exactly what
// reading every song gives, and the index must mirror the song rows after
// every kind of write, an interrupted write and an upgrade.
#include "store/db/LibrarySchema.h"
#include "store/db/SearchKey.h"
#include "store/db/SongQueries.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqlStatement.h"

#include "tests/store/db/LibraryFiles.h"
#include "tests/store/support/LibraryFixture.h"

#include <QSet>
#include <csignal>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantelo;

namespace {

using Trigram = std::tuple<QString, qint64, QString, qint64>;

// Every (trigram, row, column, position) the index should hold for the
// song rows, and what it holds.
std::set<Trigram> expectedTrigrams(QSqlDatabase& db)
{
    std::set<Trigram> expected;
    SqlStatement rows(db, QStringLiteral("SELECT rowid, title_fold, album_fold, artist_fold, album_artist_fold FROM song"));
    rows.exec();
    while (rows.next()) {
        for (int column = 0; column < kSongSearchColumns.size(); ++column) {
            const QList<uint> text = rows.query().value(column + 1).toString().toUcs4();
            for (qsizetype at = 0; at + 3 <= text.size(); ++at)
                expected.insert({QString::fromUcs4(text.constData() + at, 3), rows.query().value(0).toLongLong(),
                                 foldColumn(kSongSearchColumns[column]), at});
        }
    }
    return expected;
}

std::set<Trigram> indexedTrigrams(QSqlDatabase& db)
{
    execSql(db, QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.song_search_entries "
                               "USING fts5vocab(main, song_search, instance)"));
    std::set<Trigram> held;
    SqlStatement rows(db, QStringLiteral("SELECT term, doc, col, offset FROM temp.song_search_entries"));
    rows.exec();
    while (rows.next())
        held.insert({rows.query().value(0).toString(), rows.query().value(1).toLongLong(),
                     rows.query().value(2).toString(), rows.query().value(3).toLongLong()});
    return held;
}

class SongSearchIndexTest : public test::LibraryFixture {
protected:
    static SongEntity titled(const QString& itemId, const QString& title, int day, const QString& artist = {})
    {
        SongEntity entity = song(itemId, title);
        if (!artist.isEmpty())
            entity.artists = {artist};
        entity.createTime = QDateTime(QDate(2024, 1, 1).addDays(day), QTime(12, 0), Qt::UTC);
        computeRowSortKeys(entity);
        return entity;
    }

    // Once it has taken in the changes noted since the last batch (as every
    // search does first), the index holds exactly the rows' trigrams.
    void expectIndexMirrorsRows()
    {
        test::awaitTask(database.run([](QSqlDatabase& db) {
            SongSearchIndex::catchUp(db);
            const auto expected = expectedTrigrams(db);
            const auto held = indexedTrigrams(db);
            EXPECT_EQ(held.size(), expected.size());
            EXPECT_TRUE(held == expected) << "the index differs from the song rows";
        }));
    }

    // Marks the index as not built, so searches read every song (as in an
    // upgraded file), or as built again. The index itself stays.
    void useIndex(bool use)
    {
        test::awaitTask(database.run([use](QSqlDatabase& db) {
            execSql(db, QStringLiteral("UPDATE song_search_state SET built_through = ?"),
                    {use ? std::numeric_limits<qint64>::max() : qint64(0)});
        }));
        ASSERT_EQ(test::awaitTask(songs.isSearchIndexReady()), use);
    }

    struct Found {
        QStringList ids;
        std::optional<qint64> total;
        bool operator==(const Found&) const = default;
    };

    Found keywordPage(const QString& keyword, SortType sort, qint64 page, qint64 pageSize)
    {
        const ListFilters filters = {{FilterType::serverId, QStringLiteral("S1")},
                                     {FilterType::sectionId, QStringLiteral("default")},
                                     {FilterType::keyword, keyword}};
        const auto result = test::awaitTask(songs.querySongsPage(filters, page, pageSize, {sort}, MusicServerType::subsonic));
        Found found{{}, result.total};
        for (const SongEntity& entity : result.items)
            found.ids << entity.id;
        return found;
    }

    QStringList titleSearch(const QString& keyword, qint64 page, qint64 pageSize)
    {
        QStringList ids;
        for (const SongEntity& entity :
             test::awaitTask(songs.searchSongsByTitle(keyword, QStringLiteral("S1"), std::nullopt, page, pageSize)))
            ids << entity.id;
        return ids;
    }

    SongQueries songs{database};
};

struct KeywordCase {
    const char* keyword;
    // Every matching song (none: left to the case folding of the platform).
    std::optional<QStringList> expected;
};

} // namespace

TEST_F(SongSearchIndexTest, IndexedSearchGivesTheScansRowsOrderAndTotal)
{
    // Equal creation days give ties in the newest-first order.
    const QList<SongEntity> library = {
        titled("s1", QStringLiteral("Alpha"), 1),
        titled("s2", QStringLiteral("晴天"), 2),
        titled("s3", QStringLiteral("夜曲 晴天"), 2),
        titled("s4", QStringLiteral("夜曲晴"), 3),
        titled("s5", QStringLiteral("Été indien"), 3),
        titled("s6", QStringLiteral("L'été"), 4, QStringLiteral("ÉTÉ Band")),
        titled("s7", QStringLiteral("100% Pure"), 5),
        titled("s8", QStringLiteral("1000 Pure"), 5),
        titled("s9", QStringLiteral("a_b side"), 6),
        titled("s10", QStringLiteral("axb side"), 6),
        titled("s11", QStringLiteral("Straße"), 7),
        titled("s12", QStringLiteral("STRASSE"), 7),
        titled("s13", QStringLiteral("🎵 Tune"), 8),
        titled("s14", QStringLiteral("Tune 🎵🎶"), 8),
        titled("s15", QStringLiteral("back\\slash"), 9),
        titled("s16", QStringLiteral("quote \"x\""), 9),
    };
    test::awaitTask(songs.saveSongsWithLocalState(library));
    ASSERT_TRUE(test::awaitTask(songs.isSearchIndexReady()));

    const KeywordCase cases[] = {
        // Every song's album is "Album".
        {"a", QStringList{"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13", "s14", "s15", "s16"}},
        {"晴天", QStringList{"s2", "s3"}},
        {"夜曲 晴", QStringList{"s3"}},
        {"ÉTÉ", QStringList{"s6", "s5"}},
        {"100%", QStringList{"s7"}},
        {"a_b", QStringList{"s9"}},
        {"ß", std::nullopt},
        {"🎵", QStringList{"s13", "s14"}},
        {"🎵🎶", QStringList{"s14"}},
        {"tune 🎵", QStringList{"s14"}},
        {"k\\s", QStringList{"s15"}},
        {"\"x\"", QStringList{"s16"}},
        {"pure", QStringList{"s7", "s8"}},
        {"absent", QStringList{}},
    };
    for (const KeywordCase& c : cases) {
        const QString keyword = QString::fromUtf8(c.keyword);
        SCOPED_TRACE(c.keyword);
        // Pages of both sorts, every match at once, and title search pages.
        auto search = [&](std::vector<Found>& pages, std::vector<QStringList>& titles) {
            for (SortType sort : {SortType::addTimeDesc, SortType::nameAsc})
                for (qint64 page : {1, 2})
                    pages.push_back(keywordPage(keyword, sort, page, 2));
            pages.push_back(keywordPage(keyword, SortType::addTimeDesc, 1, 0));
            for (qint64 page : {1, 2})
                titles.push_back(titleSearch(keyword, page, 2));
        };
        std::vector<Found> indexed, scanned;
        std::vector<QStringList> indexedTitles, scannedTitles;
        search(indexed, indexedTitles);
        useIndex(false);
        search(scanned, scannedTitles);
        useIndex(true);

        EXPECT_TRUE(indexed == scanned);
        EXPECT_EQ(indexedTitles, scannedTitles);
        EXPECT_FALSE(indexed.back().ids.isEmpty() && c.keyword != std::string("absent"));
        // Every match: wildcards match themselves.
        if (c.expected) {
            EXPECT_EQ(QSet<QString>(indexed.back().ids.begin(), indexed.back().ids.end()),
                      QSet<QString>(c.expected->begin(), c.expected->end()));
            EXPECT_EQ(indexed.back().total, c.expected->size());
        }
    }
}

TEST_F(SongSearchIndexTest, IndexFollowsEveryKindOfWrite)
{
    QList<SongEntity> library;
    for (int i = 0; i < 6; ++i)
        library << titled(QStringLiteral("s%1").arg(i), QStringLiteral("Night %1").arg(i), i);
    SongEntity other = titled(QStringLiteral("o1"), QStringLiteral("Elsewhere"), 9);
    other.serverId = QStringLiteral("S2");
    other = buildSongModel(other);
    other.localSong = LocalSong();
    other.localSong->rowId = other.rowId;

    struct Step {
        const char* name;
        std::function<void()> write;
    };
    const Step steps[] = {
        {"save", [&] { test::awaitTask(songs.saveSongsWithLocalState(library + QList<SongEntity>{other})); }},
        {"save again, replacing rows",
         [&] {
             library[0].title = QStringLiteral("Morning");
             computeRowSortKeys(library[0]);
             test::awaitTask(songs.saveSongsWithLocalState({library[0]}));
         }},
        {"update",
         [&] {
             library[1].title = QStringLiteral("Dawn");
             library[1].artists = {QStringLiteral("Nouvelle")};
             computeRowSortKeys(library[1]);
             test::awaitTask(songs.updateSongRow(library[1]));
         }},
        {"save one song twice in a batch",
         [&] {
             SongEntity first = library[2];
             first.title = QStringLiteral("Dusk");
             computeRowSortKeys(first);
             test::awaitTask(songs.saveSongsWithLocalState({first, library[2]}));
         }},
        {"star (no searched column)", [&] { test::awaitTask(songs.starSongRow(QStringLiteral("s2"), QStringLiteral("S1"))); }},
        {"delete", [&] { test::awaitTask(songs.deleteSongRowsByKeys({library[3].rowId})); }},
        {"delete by item", [&] { test::awaitTask(songs.deleteSongRowsByItemId(QStringLiteral("s4"), QStringLiteral("S1"), std::nullopt)); }},
        {"section change",
         [&] {
             SongEntity moved = library[5];
             moved.sectionId = QStringLiteral("music");
             moved.title = QStringLiteral("Moved");
             computeRowSortKeys(moved);
             moved = buildSongModel(moved);
             moved.localSong = LocalSong();
             moved.localSong->rowId = moved.rowId;
             test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S1"), QStringLiteral("default")));
             test::awaitTask(songs.saveSongsWithLocalState({moved}));
         }},
        {"server removal", [&] { test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S2"), std::nullopt)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        expectIndexMirrorsRows();
    }
    EXPECT_EQ(keywordPage(QStringLiteral("moved"), SortType::addTimeDesc, 1, 0).ids.size(), 0)
        << "the moved song is in section music";
    EXPECT_EQ(titleSearch(QStringLiteral("moved"), 1, 10), QStringList{QStringLiteral("s5")});
    EXPECT_TRUE(titleSearch(QStringLiteral("night"), 1, 10).isEmpty());
}

TEST_F(SongSearchIndexTest, AWriterKilledMidTransactionLeavesRowsAndIndexEqual)
{
    QList<SongEntity> library;
    for (int i = 0; i < 200; ++i)
        library << titled(QStringLiteral("s%1").arg(i), QStringLiteral("Night %1").arg(i), i);
    test::awaitTask(songs.saveSongsWithLocalState(library));
    settleDatabase();

    // Another process rewrites and deletes rows in one transaction, spills it
    // into the write-ahead log and dies before committing.
    const QByteArray path = databasePath().toUtf8();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* connection = nullptr;
        if (sqlite3_open(path.constData(), &connection) != SQLITE_OK)
            _exit(2);
        const char* script =
            "PRAGMA recursive_triggers=ON; PRAGMA cache_size=1; BEGIN;"
            "UPDATE song SET title_fold = 'rewritten ' || rowid;"
            "DELETE FROM song WHERE rowid % 3 = 0;"
            "INSERT OR REPLACE INTO song SELECT * FROM song WHERE rowid % 3 = 1;";
        if (sqlite3_exec(connection, script, nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(3);
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer did not get to the kill: " << WEXITSTATUS(status);

    LibraryDatabase reopened;
    test::awaitTask(reopened.open(databasePath()));
    SongQueries again(reopened);
    EXPECT_EQ(test::awaitTask(again.countLocalSongs(QStringLiteral("S1"), QStringLiteral("default"))), 200);
    test::awaitTask(reopened.run([](QSqlDatabase& db) {
        const auto expected = expectedTrigrams(db);
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(indexedTrigrams(db) == expected);
    }));
    EXPECT_TRUE(test::awaitTask(again.searchSongsByTitle(QStringLiteral("rewritten"), QStringLiteral("S1"), std::nullopt))
                    .isEmpty());
}

TEST_F(SongSearchIndexTest, AnUpgradedFileListsAtOnceScansThenUsesTheIndex)
{
    QList<SongEntity> library;
    for (int i = 0; i < 12'000; ++i)
        library << titled(QStringLiteral("s%1").arg(i), QStringLiteral("Night %1").arg(i), i % 500);
    test::awaitTask(songs.saveSongsWithLocalState(library));
    settleDatabase();
    const QString path = databasePath();
    const Found before = keywordPage(QStringLiteral("ht 11"), SortType::addTimeDesc, 2, 20);
    ASSERT_EQ(before.ids.size(), 20);
    // Closes the file: the fixture's database object starts over.
    std::destroy_at(&database);
    std::construct_at(&database);
    {
        // The file as version 27 left it: no search index (nor the rating
        // index of the step after it).
        test::RawSqlite raw(path);
        for (const char* statement :
             {"DROP TRIGGER song_search_insert", "DROP TRIGGER song_search_delete", "DROP TRIGGER song_search_update",
              "DROP TABLE song_search", "DROP TABLE song_search_state", "DROP TABLE song_search_queue",
              "DROP INDEX song_rating_index", "PRAGMA user_version = 27"})
            raw.exec(QString::fromUtf8(statement));
    }

    test::awaitTask(database.open(path));
    EXPECT_EQ(test::awaitTask(database.userVersion()), LibrarySchema::kCurrentVersion);
    const auto firstPage = test::awaitTask(
        songs.querySongsPage({}, 1, 50, {SortType::addTimeDesc}, MusicServerType::subsonic));
    EXPECT_EQ(firstPage.items.size(), 50);
    EXPECT_FALSE(test::awaitTask(songs.isSearchIndexReady())) << "searches scan while the index is filled";
    EXPECT_TRUE(keywordPage(QStringLiteral("ht 11"), SortType::addTimeDesc, 2, 20) == before);

    // Writes while the index is being filled: a new song, a rewritten one
    // and a deleted one (both below and above the rows indexed so far).
    SongEntity added = titled(QStringLiteral("new"), QStringLiteral("Night 11 new"), 600);
    library[5].title = QStringLiteral("Night 11 again");
    computeRowSortKeys(library[5]);
    test::awaitTask(songs.saveSongsWithLocalState({added, library[5]}));
    test::awaitTask(songs.deleteSongRowsByKeys({library[11'000].rowId, library[1].rowId}));

    int rounds = 0;
    while (!test::awaitTask(songs.isSearchIndexReady()) && rounds++ < 100)
        test::drainEvents();
    ASSERT_TRUE(test::awaitTask(songs.isSearchIndexReady()));
    expectIndexMirrorsRows();
    const Found indexed = keywordPage(QStringLiteral("ht 11"), SortType::addTimeDesc, 1, 0);
    useIndex(false);
    EXPECT_TRUE(keywordPage(QStringLiteral("ht 11"), SortType::addTimeDesc, 1, 0) == indexed);
    useIndex(true);
    EXPECT_TRUE(indexed.ids.contains(QStringLiteral("new")));
}
