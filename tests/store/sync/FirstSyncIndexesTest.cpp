#include "tests/store/db/LibraryFiles.h"

#include "SyncFixture.h"

#include <functional>

using namespace vantelo;

namespace {

// A first sync into an empty library writes its pages without the song
// table's plain indexes and builds them when its listing ends.
class FirstSyncIndexes : public test::SyncFixture {
protected:
    QString path() const { return QDir(dirs.root()).filePath(QStringLiteral("library.db")); }

    // The song table's plain indexes, read on a connection of the test's own
    // (the run may be waiting for a page).
    QStringList songIndexes() const
    {
        QStringList names;
        for (const QVariantList& row :
             test::RawSqlite(path()).rows(QStringLiteral("SELECT name FROM pragma_index_list('song') "
                                                         "WHERE \"unique\" = 0 ORDER BY name")))
            names << row.value(0).toString();
        return names;
    }

    // The schema a new file gets.
    QStringList freshSchema() const
    {
        const QString freshPath = QDir(dirs.root()).filePath(QStringLiteral("fresh.db"));
        {
            LibraryDatabase fresh;
            test::awaitTask(fresh.open(freshPath));
        }
        return test::RawSqlite(freshPath).schema();
    }

    // Every stored song, every column but the run id that wrote it.
    QStringList songRows() const
    {
        test::RawSqlite raw(path());
        QStringList columns = raw.columns(QStringLiteral("song"));
        columns.removeAll(QStringLiteral("sync_id"));
        return raw.lines(QStringLiteral("SELECT ") + columns.join(QLatin1Char(','))
                         + QStringLiteral(" FROM song ORDER BY _id"));
    }
};

} // namespace

TEST_F(FirstSyncIndexes, AFirstRunWritesWithoutThemAndLeavesWhatARunWithThemLeaves)
{
    fillLibrary(2500);
    QStringList indexesWhileListing{QStringLiteral("not read")};
    library.onRequest = [&](const QString& operation, int page) {
        if (operation == QStringLiteral("getSongs") && page == 3)
            indexesWhileListing = songIndexes();
    };
    sync();
    library.onRequest = {};

    EXPECT_TRUE(indexesWhileListing.isEmpty()) << indexesWhileListing.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(count("song"), 2500);
    EXPECT_EQ(test::RawSqlite(path()).schema(), freshSchema());
    const QStringList firstRun = songRows();

    // A forced run over the full library writes every row again with the
    // indexes in place.
    sync(true);
    EXPECT_EQ(songRows(), firstRun);
    EXPECT_EQ(test::RawSqlite(path()).schema(), freshSchema());
    EXPECT_EQ(log.text().count(QStringLiteral("同步任务完成")), 2);
}

struct CutFirstRun {
    const char* name;
    qint64 stored;
    std::function<void(test::FakeLibrary&, ServerSyncRunner&, const QString& serverId)> cut;
};

class CutFirstRunGetsItsIndexes : public FirstSyncIndexes, public ::testing::WithParamInterface<CutFirstRun> {};

// However the listing ends, the songs it stored are indexed when the run ends
// (a cancelled run still stores the pair it asked before the cancellation).
TEST_P(CutFirstRunGetsItsIndexes, TheSongsStoredAreIndexed)
{
    fillLibrary(2500);
    GetParam().cut(library, runner, server->id());
    sync();

    EXPECT_EQ(count("song"), GetParam().stored);
    EXPECT_EQ(test::RawSqlite(path()).schema(), freshSchema());
    EXPECT_EQ(test::RawSqlite(path()).scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_FALSE(log.text().contains(QStringLiteral("同步任务完成")));
}

INSTANTIATE_TEST_SUITE_P(FirstSyncIndexes, CutFirstRunGetsItsIndexes,
                         ::testing::Values(CutFirstRun{"PageFails", 1000,
                                                       [](test::FakeLibrary& l, ServerSyncRunner&, const QString&) {
                                                           l.failingPage[QStringLiteral("getSongs")] = 3;
                                                       }},
                                           CutFirstRun{"CancelledWhileThePairAheadIsAsked", 2000,
                                                       [](test::FakeLibrary& l, ServerSyncRunner& runner, const QString& id) {
                                                           l.onRequest = [&runner, id](const QString& operation, int page) {
                                                               if (operation == QStringLiteral("getSongs") && page == 3)
                                                                   runner.cancelServerDataSync(id);
                                                           };
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });
