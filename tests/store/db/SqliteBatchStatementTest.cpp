#include "store/db/DatabaseError.h"
#include "store/db/DatabaseThread.h"
#include "store/db/SqlStatement.h"
#include "store/db/SqliteBatchStatement.h"

#include "EventLoop.h"
#include "TempAppDirs.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The message of the DatabaseError the job ends with; none when it succeeds.
std::optional<QString> databaseFailure(QCoro::Task<> job)
{
    try {
        test::awaitTask(std::move(job));
    } catch (const DatabaseError& error) {
        return error.message();
    }
    return std::nullopt;
}

class SqliteBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::awaitTask(thread.open(QDir(dirs.root()).filePath(QStringLiteral("t.db"))));
        test::awaitTask(thread.run([](QSqlDatabase& db) {
            execSql(db, QStringLiteral("CREATE TABLE t (k text primary key, v)"));
        }));
    }

    // typeof(v) and v as text, for every row in key order.
    QStringList rows()
    {
        return test::awaitTask(thread.run([](QSqlDatabase& db) {
            QStringList found;
            SqlStatement query(db, QStringLiteral("SELECT k, typeof(v), quote(v) FROM t ORDER BY k"));
            query.exec();
            while (query.next())
                found << query.query().value(0).toString() + QLatin1Char(' ') + query.query().value(1).toString()
                             + QLatin1Char(' ') + query.query().value(2).toString();
            return found;
        }));
    }

    test::TempAppDirs dirs;
    DatabaseThread thread;
};

} // namespace

// Values reach SQLite as SqlStatement binds them: none is NULL, a null text is
// the empty text, numbers keep their kind, texts arrive whole in UTF-8.
TEST_F(SqliteBatch, BindsEveryKindOfValueAsTheQtPathDoes)
{
    test::awaitTask(thread.run([](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        SqliteBatchStatement insert(db, QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?)"));
        insert.exec({QStringLiteral("a"), QVariant()});
        insert.exec({QStringLiteral("b"), QString()});
        insert.exec({QStringLiteral("c"), QVariant(qint64(1) << 40)});
        insert.exec({QStringLiteral("d"), true});
        insert.exec({QStringLiteral("e"), 0.25});
        insert.exec({QStringLiteral("f"), QStringLiteral("歌曲 'quoted' \u00e9")});
        insert.exec({QStringLiteral("g"), QVariant::fromValue(QByteArray("\x00\x01", 2))});
        transaction.commit();
    }));
    EXPECT_EQ(rows(), (QStringList{"a null NULL", "b text ''", "c integer 1099511627776", "d integer 1",
                                   "e real 0.25", "f text '歌曲 ''quoted'' é'", "g blob X'0001'"}));
}

TEST_F(SqliteBatch, AFailedRowThrowsAndTheTransactionUndoesTheBatch)
{
    const std::optional<QString> failure = databaseFailure(thread.run([](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        SqliteBatchStatement insert(db, QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?)"));
        insert.exec({QStringLiteral("a"), 1});
        insert.exec({QStringLiteral("a"), 2});
        transaction.commit();
    }));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("UNIQUE constraint failed"))) << failure->toStdString();
    EXPECT_TRUE(failure->contains(QStringLiteral("INSERT INTO t"))) << "names the statement";
    EXPECT_TRUE(rows().isEmpty());

    EXPECT_TRUE(databaseFailure(thread.run([](QSqlDatabase& db) {
        SqliteBatchStatement insert(db, QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?)"));
        insert.exec({QStringLiteral("a")});
    }))) << "a value count that does not match the placeholders";
    EXPECT_TRUE(databaseFailure(thread.run([](QSqlDatabase& db) {
        SqliteBatchStatement insert(db, QStringLiteral("INSERT INTO nowhere VALUES (?)"));
    })));
}
