#include "store/db/DatabaseThread.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SqlStatement.h"
#include "store/db/SqliteBatchStatement.h"
#include "store/db/WalCheckpointer.h"

#include "EventLoop.h"
#include "LibraryFiles.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFileInfo>
#include <future>
#include <gtest/gtest.h>
#include <memory>

using namespace vantelo;

namespace {

// About one database page per row.
constexpr int kBodyBytes = 4000;

QByteArray body(int id)
{
    QByteArray bytes(kBodyBytes, Qt::Uninitialized);
    for (int i = 0; i < kBodyBytes; ++i)
        bytes[i] = char((id * 131 + i * 7) % 251);
    return bytes;
}

// Rows `first` on, `perCommit` to a transaction, in `commits` transactions.
void writeRows(QSqlDatabase& db, int first, int commits, int perCommit)
{
    SqliteBatchStatement insert(db, QStringLiteral("INSERT INTO blob_row (id, body) VALUES (?, ?)"));
    for (int commit = 0; commit < commits; ++commit) {
        SqlTransaction transaction(db);
        for (int row = 0; row < perCommit; ++row) {
            const int id = first + commit * perCommit + row;
            insert.exec({id, body(id)});
        }
        transaction.commit();
    }
}

// The rows read back that differ from what was written, and how many there are.
std::pair<int, int> checkRows(const QString& path)
{
    test::RawSqlite file(path);
    int wrong = 0;
    const QList<QVariantList> rows = file.rows(QStringLiteral("SELECT id, body FROM blob_row ORDER BY id"));
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i][0].toInt() != int(i) || rows[i][1].toByteArray() != body(int(i)))
            ++wrong;
    return {wrong, int(rows.size())};
}

qint64 fileSize(const QString& path) { return QFileInfo(path).size(); }

// A writing connection watched by a checkpointer, whose thread the test can
// hold so that no checkpoint runs.
struct Watched {
    QString path;
    std::unique_ptr<WalCheckpointer> checkpointer;
    std::unique_ptr<DatabaseThread> writer = std::make_unique<DatabaseThread>();
    std::promise<void> release;

    Watched(const test::TempAppDirs& dirs, WalCheckpointer::Limits limits)
        : path(QDir(dirs.root()).filePath(QStringLiteral("w.db"))),
          checkpointer(std::make_unique<WalCheckpointer>(limits))
    {
        test::awaitTask(writer->open(path));
        test::awaitTask(writer->run([](QSqlDatabase& db) {
            execSql(db, QStringLiteral("CREATE TABLE blob_row (id integer PRIMARY KEY, body blob)"));
        }));
        test::awaitTask(checkpointer->open(path));
        WalCheckpointer* watcher = checkpointer.get();
        test::awaitTask(writer->run([watcher](QSqlDatabase& db) { watcher->watch(db); }));
    }

    ~Watched()
    {
        releaseCheckpoints();
        // The writer goes first: its commits call into the checkpointer.
        writer.reset();
        checkpointer.reset();
    }

    void holdCheckpoints()
    {
        std::shared_future<void> released = release.get_future().share();
        checkpointer->thread().post([released](QSqlDatabase&) { released.wait(); }, [] {});
    }

    void releaseCheckpoints()
    {
        try {
            release.set_value();
        } catch (const std::future_error&) {
        }
    }

    void write(int first, int commits, int perCommit)
    {
        test::awaitTask(
            writer->run([=](QSqlDatabase& db) { writeRows(db, first, commits, perCommit); }));
    }
};

} // namespace

// 1200 pages in all: past the log length at which SQLite would copy the log
// inside a commit.
TEST(WalCheckpointer, CommitsAskTheCheckpointThreadAndDoNotCopyTheLogThemselves)
{
    test::TempAppDirs dirs;
    Watched watched(dirs, {.requestPages = 64, .writerPages = 100000, .keptLogBytes = 256 * 1024});
    watched.holdCheckpoints();
    const qint64 before = fileSize(watched.path);
    watched.write(0, 12, 100);

    // Every commit past the length asked, but one request waits at most.
    WalCheckpointer::Counts counts = watched.checkpointer->counts();
    EXPECT_EQ(counts.requests, 1u);
    EXPECT_EQ(counts.checkpoints, 0u);
    EXPECT_EQ(counts.writerCheckpoints, 0u);
    EXPECT_EQ(fileSize(watched.path), before) << "a commit copied the log into the file";

    watched.releaseCheckpoints();
    counts = test::awaitTask(watched.checkpointer->settle());
    EXPECT_EQ(counts.checkpoints, 1u);
    EXPECT_EQ(counts.failures, 0u);
    EXPECT_GE(counts.framesCopied, 1200u);
    EXPECT_GE(fileSize(watched.path), qint64(1200) * kBodyBytes);

    // Everything was copied, so the next write starts the log over and the
    // file is cut back to the kept size.
    const qint64 grownLog = fileSize(watched.path + QStringLiteral("-wal"));
    EXPECT_GT(grownLog, qint64(1200) * kBodyBytes);
    watched.write(1200, 1, 1);
    EXPECT_LE(fileSize(watched.path + QStringLiteral("-wal")), 256 * 1024);
    EXPECT_EQ(test::awaitTask(watched.checkpointer->settle()).writerCheckpoints, 0u);
}

TEST(WalCheckpointer, ALogPastTheWriterBoundIsCopiedByTheWriterWhileTheThreadIsHeld)
{
    test::TempAppDirs dirs;
    Watched watched(dirs, {.requestPages = 64, .writerPages = 300, .keptLogBytes = 256 * 1024});
    watched.holdCheckpoints();
    const qint64 before = fileSize(watched.path);
    watched.write(0, 12, 100);

    const WalCheckpointer::Counts counts = watched.checkpointer->counts();
    EXPECT_GE(counts.writerCheckpoints, 1u);
    EXPECT_EQ(counts.checkpoints, 0u);
    EXPECT_GT(fileSize(watched.path), before + qint64(200) * kBodyBytes);
    // The log restarted after the writer's copies: it never held every row.
    EXPECT_LT(fileSize(watched.path + QStringLiteral("-wal")), qint64(1200) * kBodyBytes);
}

TEST(WalCheckpointer, DestroyedWithACheckpointQueuedTheRowsSurviveTheReopen)
{
    test::TempAppDirs dirs;
    QString path;
    {
        auto watched = std::make_unique<Watched>(dirs, WalCheckpointer::Limits{.requestPages = 64});
        watched->holdCheckpoints();
        watched->write(0, 12, 100);
        EXPECT_EQ(watched->checkpointer->counts().requests, 1u);
        path = watched->path;
        // Released and torn down at once: the queued checkpoint runs or is
        // dropped, and the writer's close copies what is left.
        watched.reset();
    }
    EXPECT_EQ(checkRows(path), std::make_pair(0, 1200));
}

TEST(WalCheckpointer, RowsWrittenDuringCheckpointsOfTheLibraryDatabaseReadBackAfterReopen)
{
    test::TempAppDirs dirs;
    const QString path = QDir(dirs.root()).filePath(QStringLiteral("library.db"));
    {
        LibraryDatabase database;
        test::awaitTask(database.open(path));
        test::awaitTask(database.run([](QSqlDatabase& db) {
            execSql(db, QStringLiteral("CREATE TABLE blob_row (id integer PRIMARY KEY, body blob)"));
        }));
        // Each commit past the length posts a checkpoint that copies while
        // the next commits write.
        test::awaitTask(database.run([](QSqlDatabase& db) { writeRows(db, 0, 60, 50); }));
        const WalCheckpointer::Counts counts = test::awaitTask(database.settleCheckpoints());
        EXPECT_GE(counts.checkpoints, 1u);
        EXPECT_EQ(counts.failures, 0u);
        EXPECT_EQ(counts.writerCheckpoints, 0u);
        // More rows, and the database goes away while their checkpoint may
        // still be queued or running.
        test::awaitTask(database.run([](QSqlDatabase& db) { writeRows(db, 3000, 30, 50); }));
    }
    EXPECT_EQ(checkRows(path), std::make_pair(0, 4500));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
}
