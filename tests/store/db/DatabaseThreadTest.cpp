/*
 * Checks how DatabaseThread runs jobs: where they run and resume, in what order, how their errors
 * reach the waiter, and what becomes of a waiter when the thread object goes away. Apart from the
 * test of a failing open, the tests take an OpenThread, whose constructor opens a database file in
 * a temporary folder and creates the table t that jobs write to.
 */
#include "store/db/DatabaseError.h"
#include "store/db/DatabaseThread.h"
#include "store/db/SqlStatement.h"

#include "EventLoop.h"
#include "TempAppDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using namespace vantelo;

namespace {

// The folder is declared before the thread, so it is made first and destroyed last: the thread is
// gone before the folder that holds its file.
struct OpenThread {
    test::TempAppDirs dirs;
    DatabaseThread thread;
    OpenThread()
    {
        test::awaitTask(thread.open(QDir(dirs.root()).filePath(QStringLiteral("t.db"))));
        test::awaitTask(thread.run([](QSqlDatabase& db) { execSql(db, QStringLiteral("CREATE TABLE t (v integer)")); }));
    }
};

} // namespace

TEST(DatabaseThread, JobsRunOffTheMainThreadAndResumeOnIt)
{
    OpenThread fixture;
    QThread* jobThread = nullptr;
    const int value = test::awaitTask(fixture.thread.run([&](QSqlDatabase& db) {
        jobThread = QThread::currentThread();
        SqlStatement mode(db, QStringLiteral("PRAGMA journal_mode"));
        mode.exec();
        mode.next();
        // What the job returns becomes the result of the task; 7 means the file was found in
        // write-ahead mode.
        return mode.query().value(0).toString() == QStringLiteral("wal") ? 7 : 0;
    }));
    EXPECT_EQ(value, 7);
    EXPECT_NE(jobThread, QThread::currentThread());

    bool resumedOnMain = false;
    // The closure is a named local because the coroutine uses its captures after the suspension,
    // when a temporary closure could be gone.
    auto coroutine = [&]() -> QCoro::Task<> {
        co_await fixture.thread.run([](QSqlDatabase&) {});
        resumedOnMain = QThread::currentThread() == qApp->thread();
    };
    test::awaitTask(coroutine());
    EXPECT_TRUE(resumedOnMain);
}

TEST(DatabaseThread, JobsKeepTheOrderTheyWereSubmittedIn)
{
    OpenThread fixture;
    // Started without awaiting in between: the read must still see both writes.
    auto first = fixture.thread.run([](QSqlDatabase& db) { execSql(db, QStringLiteral("INSERT INTO t VALUES (1)")); });
    auto second = fixture.thread.run([](QSqlDatabase& db) { execSql(db, QStringLiteral("INSERT INTO t VALUES (2)")); });
    auto read = fixture.thread.run([](QSqlDatabase& db) {
        SqlStatement query(db, QStringLiteral("SELECT group_concat(v) FROM t"));
        query.exec();
        query.next();
        return query.query().value(0).toString();
    });
    // The last job is awaited first, so only the order of submission can put both writes before
    // the read.
    EXPECT_EQ(test::awaitTask(std::move(read)), QStringLiteral("1,2"));
    test::awaitTask(std::move(first));
    test::awaitTask(std::move(second));
}

TEST(DatabaseThread, AFailingStatementIsAnErrorNotAnEmptyResult)
{
    OpenThread fixture;
    auto badQuery = fixture.thread.run([](QSqlDatabase& db) {
        SqlStatement query(db, QStringLiteral("SELECT missing_column FROM t"));
        query.exec();
        return 0;
    });
    try {
        test::awaitTask(std::move(badQuery));
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("missing_column")));
    }

    // A transaction interrupted by an error leaves none of its writes.
    EXPECT_THROW(test::awaitTask(fixture.thread.run([](QSqlDatabase& db) {
                     // The second insert throws, so commit() is not reached and the transaction
                     // object is destroyed while the exception unwinds. The count of 0 below shows
                     // that the 5 was not kept.
                     SqlTransaction transaction(db);
                     execSql(db, QStringLiteral("INSERT INTO t VALUES (5)"));
                     execSql(db, QStringLiteral("INSERT INTO nowhere VALUES (6)"));
                     transaction.commit();
                 })),
                 DatabaseError);
    const qint64 count = test::awaitTask(fixture.thread.run(
        [](QSqlDatabase& db) { return SqlStatement(db, QStringLiteral("SELECT count(*) FROM t")).exec().singleInt(); }));
    EXPECT_EQ(count, 0);
}

TEST(DatabaseThread, OpeningAnUnusablePathFails)
{
    test::TempAppDirs dirs;
    DatabaseThread thread;
    // SQLite creates a missing file but not missing folders, so this path cannot be opened.
    EXPECT_THROW(test::awaitTask(thread.open(QDir(dirs.root()).filePath(QStringLiteral("no/such/folder/x.db")))),
                 DatabaseError);
    EXPECT_FALSE(thread.isOpen());
}

TEST(DatabaseThread, DestroyedWithAWaiterRunsItsJobAndResumesNothing)
{
    auto fixture = std::make_unique<OpenThread>();
    bool jobRan = false;
    bool resumed = false;
    auto waiter = [&](DatabaseThread& thread) -> QCoro::Task<> {
        co_await thread.run([&jobRan](QSqlDatabase& db) {
            execSql(db, QStringLiteral("INSERT INTO t VALUES (1)"));
            jobRan = true;
        });
        resumed = true;
    };
    // A QCoro task starts running when it is called, so the job is already submitted when the
    // fixture is destroyed.
    QCoro::Task<> waiting = waiter(fixture->thread);
    // The queued job finishes before the thread stops; its completion would
    // have come back through the destroyed object and is dropped with it.
    fixture.reset();
    // Delivers what is still posted to this thread. Without it a late completion would go
    // unnoticed and the check of resumed would prove nothing.
    test::drainEvents();
    EXPECT_TRUE(jobRan);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(waiting.isReady());
}
