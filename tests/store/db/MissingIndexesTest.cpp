#include "store/db/LibrarySchema.h"
#include "store/db/MissingIndexes.h"
#include "store/db/SchemaUpgrade.h"
#include "store/db/SongQueries.h"
#include "store/db/SqlStatement.h"
#include "store/sync/LibrarySyncWrites.h"
#include "tests/store/db/LibraryFiles.h"
#include "tests/store/support/LibraryFixture.h"

#include <QDir>

using namespace vantelo;

namespace {

// A file may lack the song table's plain indexes for a while (an upgrade, a
// first sync into an empty library cut short): lists and searches must read
// exactly what they read with them, and the indexes come back after the open.
class MissingSongIndexes : public test::LibraryFixture {
protected:
    // The list pages (sorts, filters, depths, totals) and searches whose
    // queries name the song indexes.
    QStringList readings()
    {
        const ListFilters scope = {{FilterType::serverId, QStringLiteral("S1")},
                                   {FilterType::sectionId, QStringLiteral("default")}};
        const QList<ListFilters> filterSets = {
            scope,
            scope + ListFilters{{FilterType::stars, qint64(3)}},
            scope + ListFilters{{FilterType::keyword, QStringLiteral("晴")}},
            scope + ListFilters{{FilterType::keyword, QStringLiteral("night 9")}},
            scope + ListFilters{{FilterType::keyword, QStringLiteral("blue")}, {FilterType::album, QStringLiteral("al-3")}},
            scope + ListFilters{{FilterType::artist, QStringLiteral("ar-2")}},
        };
        QStringList lines;
        for (const ListFilters& filters : filterSets) {
            for (SortType sort : {SortType::addTimeDesc, SortType::nameAsc, SortType::artistAsc, SortType::starTimeDesc}) {
                for (qint64 page : {1, 2, 9}) {
                    const auto result =
                        test::awaitTask(songs.querySongsPage(filters, page, 30, {sort}, MusicServerType::subsonic));
                    QStringList ids;
                    for (const SongEntity& entity : result.items)
                        ids << entity.id;
                    lines << QStringLiteral("%1/%2 total=%3: %4")
                                 .arg(int(sort))
                                 .arg(page)
                                 .arg(result.total.value_or(-1))
                                 .arg(ids.join(QLatin1Char(',')));
                }
            }
        }
        for (const std::optional<QString>& section : {std::optional<QString>(), std::optional<QString>(QStringLiteral("default"))}) {
            for (const char* keyword : {"e", "night", "晴天 1"}) {
                for (qint64 page : {1, 3}) {
                    QStringList ids;
                    for (const SongEntity& entity : test::awaitTask(songs.searchSongsByTitle(
                             QString::fromUtf8(keyword), QStringLiteral("S1"), section, page, 25)))
                        ids << entity.id;
                    lines << QString::fromUtf8(keyword) + QLatin1Char(':') + ids.join(QLatin1Char(','));
                }
            }
        }
        return lines;
    }

    // The plain indexes of the song table in the file.
    QStringList songIndexes()
    {
        QStringList names;
        for (const QVariantList& row : test::RawSqlite(databasePath())
                                           .rows(QStringLiteral("SELECT l.name FROM pragma_index_list('song') l "
                                                                "WHERE l.\"unique\" = 0 ORDER BY l.name")))
            names << row.value(0).toString();
        return names;
    }

    // Closes the database and drops the plain indexes from its file.
    void closeWithoutSongIndexes()
    {
        const QStringList indexes = songIndexes();
        std::destroy_at(&database);
        std::construct_at(&database);
        // Queries made for the closed database refuse to run: make them anew.
        songs = SongQueries{database};
        test::RawSqlite raw(databasePath());
        for (const QString& index : indexes)
            raw.exec(QStringLiteral("DROP INDEX ") + index);
    }

    SongQueries songs{database};
};

} // namespace

TEST_F(MissingSongIndexes, AFileWithoutThemListsAtOnceAsWithThemAndGetsThemBackAfterTheOpen)
{
    test::awaitTask(songs.saveSongsWithLocalState(variedSongs(3000)));
    settleDatabase();
    const QStringList indexes = songIndexes();
    ASSERT_GE(indexes.size(), 8);
    const QStringList schema = test::RawSqlite(databasePath()).schema();
    const QStringList expected = readings();

    // As a first sync cut short leaves the file: the plain indexes set aside,
    // some pages written.
    closeWithoutSongIndexes();
    // Another connection holds the write lock: the build waits for it, the
    // open and every read do not.
    test::RawSqlite writer(databasePath());
    writer.exec(QStringLiteral("BEGIN IMMEDIATE"));
    test::awaitTask(database.open(databasePath()));
    EXPECT_EQ(readings(), expected);
    EXPECT_TRUE(songIndexes().isEmpty()) << "nothing was built while the lock was held";
    writer.exec(QStringLiteral("ROLLBACK"));

    test::awaitTask(database.buildMissingIndexes());
    EXPECT_EQ(songIndexes(), indexes);
    EXPECT_EQ(test::RawSqlite(databasePath()).schema(), schema);
    EXPECT_EQ(readings(), expected);
    EXPECT_EQ(test::RawSqlite(databasePath()).scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
}

TEST_F(MissingSongIndexes, AClosedDatabaseStopsABuildThatWaitsAndTheNextOpenFinishesIt)
{
    test::awaitTask(songs.saveSongsWithLocalState(variedSongs(500)));
    const QStringList indexes = songIndexes();
    std::destroy_at(&database);
    std::construct_at(&database);
    test::RawSqlite(databasePath()).exec(QStringLiteral("DROP INDEX song_server_time_index"));
    {
        test::RawSqlite writer(databasePath());
        writer.exec(QStringLiteral("BEGIN IMMEDIATE"));
        LibraryDatabase closing;
        test::awaitTask(closing.open(databasePath()));
        // Closes while its build waits for the lock.
    }
    EXPECT_FALSE(songIndexes().contains(QStringLiteral("song_server_time_index")));
    test::awaitTask(database.open(databasePath()));
    test::awaitTask(database.buildMissingIndexes());
    EXPECT_EQ(songIndexes(), indexes);
}

// The builder takes the lock again right after each index's commit; a star or
// a play count written meanwhile must not wait for every index left.
TEST_F(MissingSongIndexes, AWriteDuringTheBuildWaitsForTheIndexBeingBuiltOnly)
{
    test::awaitTask(songs.saveSongsWithLocalState(variedSongs(6000)));
    settleDatabase();
    const QStringList indexes = songIndexes();
    ASSERT_GE(indexes.size(), 8);
    closeWithoutSongIndexes();
    test::awaitTask(database.open(databasePath()));
    ASSERT_TRUE(test::waitUntil([&] { return !songIndexes().isEmpty(); }));

    struct Seen {
        qint64 before = 0;
        qint64 after = 0;
    };
    const Seen seen = test::awaitTask(database.run([](QSqlDatabase& db) {
        auto built = [&db] {
            return SqlStatement(db, QStringLiteral("SELECT count(*) FROM pragma_index_list('song') WHERE \"unique\" = 0"))
                .exec()
                .singleInt();
        };
        Seen counts;
        counts.before = built();
        execSql(db, QStringLiteral("UPDATE song SET play_count = 41 WHERE rowid = 1"));
        counts.after = built();
        return counts;
    }));
    ASSERT_LT(seen.before, indexes.size()) << "the write came while the build ran";
    // The index in progress when the write was asked, and at most the next
    // one when the builder committed in between.
    EXPECT_LE(seen.after, seen.before + 2);

    test::awaitTask(database.buildMissingIndexes());
    EXPECT_EQ(songIndexes(), indexes);
    EXPECT_EQ(test::RawSqlite(databasePath()).scalar(QStringLiteral("SELECT play_count FROM song WHERE rowid = 1")).toInt(),
              41);
}

TEST_F(MissingSongIndexes, AFirstSyncSetsThemAsideOnlyFromAnEmptySongTable)
{
    test::awaitTask(database.buildMissingIndexes());
    const QStringList indexes = songIndexes();
    ASSERT_GE(indexes.size(), 8);
    auto missing = [&] {
        return test::awaitTask(database.run([](QSqlDatabase& db) { return MissingIndexes::definitions(db); }));
    };
    LibrarySyncWrites writes(database);
    EXPECT_TRUE(test::awaitTask(writes.setSongIndexesAsideWhileEmpty()));
    EXPECT_TRUE(songIndexes().isEmpty());
    EXPECT_TRUE(test::RawSqlite(databasePath()).indexes().contains(QStringLiteral("song_unique_index")))
        << "the unique index decides which row a write replaces";
    EXPECT_EQ(missing().size(), indexes.size());

    test::awaitTask(writes.saveSyncedSongs(variedSongs(3)));
    test::awaitTask(database.buildMissingIndexes());
    EXPECT_EQ(songIndexes(), indexes);
    EXPECT_TRUE(missing().isEmpty());

    EXPECT_FALSE(test::awaitTask(writes.setSongIndexesAsideWhileEmpty()));
    EXPECT_EQ(songIndexes(), indexes);
}

TEST(SchemaUpgradeIndexes, AnUpgradeLeavesTheSongTablesPlainIndexesToTheBuildAfterTheOpen)
{
    test::TempAppDirs dirs;
    for (int version : {24, 26, 28, 31}) {
        SCOPED_TRACE(version);
        const QString path = QDir(dirs.root()).filePath(QStringLiteral("v%1.db").arg(version));
        test::writeLibraryFileAtVersion(path, version);
        test::RawSqlite file(path);
        SqlTransaction transaction(file.db());
        const QStringList ran = SchemaUpgrade::upgradeSchema(file.db(), version, LibrarySchema::kCurrentVersion,
                                                             MusicServerType::subsonic);
        transaction.commit();
        for (const QString& statement : ran) {
            const bool plainSongIndex = statement.contains(QStringLiteral("CREATE INDEX"), Qt::CaseInsensitive)
                                        && statement.contains(QStringLiteral(" ON song ("), Qt::CaseInsensitive)
                                        && !statement.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive);
            EXPECT_FALSE(plainSongIndex && version >= 26) << statement.toStdString();
        }
        EXPECT_FALSE(file.indexes().contains(QStringLiteral("song_server_time_index")));
    }
}
