/*
 * Checks that a section's sync run reads as unfinished from its noted start until the sweep that
 * ends it, and that this sweep and its end note take effect together or not at all. The fixture
 * opens a new database holding one current and one stale artist. The run state and the sweeps
 * share that database, and every task is awaited before the next step, so the order of calls is
 * the order tested.
 */
#include "store/db/LibraryDatabase.h"
#include "store/db/SqlStatement.h"
#include "store/db/StaleRows.h"
#include "store/db/SyncRunState.h"

#include "EventLoop.h"
#include "TempAppDirs.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

const QString kServer = QStringLiteral("S1");
const QString kSection = QStringLiteral("music");

class SyncRunStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        // Two artists of the section: one written by run "now", one by an
        // earlier run.
        test::awaitTask(database.run([](QSqlDatabase& db) {
            // The run name also serves as _id and item_id, which keeps the two rows distinct. A
            // sweep for run "now" should leave the first and delete the second.
            for (const char* run : {"now", "old"})
                execSql(db,
                        QStringLiteral("INSERT INTO artist (_id, server_type, server_id, section_id, item_id, name, "
                                       "album_count, index_type, sync_id) VALUES (?, 'subsonic', ?, ?, ?, 'A', 0, 'A', ?)"),
                        {QString::fromLatin1(run), kServer, kSection, QString::fromLatin1(run), QString::fromLatin1(run)});
        }));
    }

    std::optional<bool> finished(const QString& section = kSection)
    {
        return test::awaitTask(state.lastRunFinished(kServer, section));
    }
    qint64 artists()
    {
        return test::awaitTask(database.run(
            [](QSqlDatabase& db) { return SqlStatement(db, QStringLiteral("select count(*) from artist")).exec().singleInt(); }));
    }

    // Members are destroyed in reverse order, so the directory outlasts the database whose file
    // lies in it.
    test::TempAppDirs dirs;
    LibraryDatabase database;
    SyncRunState state{database};
    StaleRows stale{database};
};

} // namespace

TEST_F(SyncRunStateTest, ARunIsUnfinishedFromItsStartUntilItsEndingSweep)
{
    EXPECT_EQ(finished(), std::nullopt) << "no run noted";
    test::awaitTask(state.noteRunStarted(kServer, kSection));
    EXPECT_EQ(finished(), false);
    EXPECT_EQ(test::awaitTask(stale.deleteStaleRows(SyncedTable::artist, QStringLiteral("now"), kServer, kSection)), 1);
    EXPECT_EQ(finished(), false) << "a sweep that does not end the run";
    // The plain sweep already took the "old" row, so this one deletes 0 and must still note the
    // end.
    EXPECT_EQ(test::awaitTask(stale.deleteStaleRowsEndingRun(SyncedTable::artist, QStringLiteral("now"), kServer, kSection)),
              0);
    EXPECT_EQ(finished(), true);
    EXPECT_EQ(finished(QStringLiteral("other")), std::nullopt) << "each section apart";
    test::awaitTask(state.noteRunStarted(kServer, kSection));
    EXPECT_EQ(finished(), false) << "the next run";
}

TEST_F(SyncRunStateTest, TheEndIsNotNotedWithoutItsSweep)
{
    test::awaitTask(state.noteRunStarted(kServer, kSection));
    test::awaitTask(database.run([](QSqlDatabase& db) {
        // Created only after the start is noted, so that just the ending sweep's update of
        // sync_state is refused.
        execSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON sync_state BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }));
    EXPECT_THROW(test::awaitTask(stale.deleteStaleRowsEndingRun(SyncedTable::artist, QStringLiteral("now"), kServer, kSection)),
                 DatabaseError);
    EXPECT_EQ(artists(), 2) << "the sweep went back with the note";
    EXPECT_EQ(finished(), false);
}
