#include "store/db/DatabaseError.h"
#include "store/db/DatabaseThread.h"
#include "store/db/RowWrites.h"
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

    // Empties t and notes each row inserted into it, in order, in `fired`.
    static void emptyWithInsertsNoted(QSqlDatabase& db)
    {
        execSql(db, QStringLiteral("DROP TABLE IF EXISTS fired"));
        execSql(db, QStringLiteral("CREATE TABLE fired (n INTEGER PRIMARY KEY, k)"));
        execSql(db, QStringLiteral("DELETE FROM t"));
        execSql(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS t_added AFTER INSERT ON t "
                                   "BEGIN INSERT INTO fired (k) VALUES (new.k); END"));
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

// Rows encoded ahead bind each value exactly as the value itself binds.
TEST_F(SqliteBatch, EncodedRowsBindAsTheirValuesWould)
{
    const QVariantList values{QVariant(),
                              QString(),
                              QVariant(qint64(1) << 40),
                              true,
                              0.25,
                              QStringLiteral("歌曲 'quoted' \u00e9"),
                              QVariant::fromValue(QByteArray("\x00\x01", 2)),
                              QVariant::fromValue(QByteArray()),
                              QVariant(QMetaType::fromType<QString>()),
                              QVariant(-7)};
    const auto written = [this](bool encoded, const QVariantList& values) {
        test::awaitTask(thread.run([encoded, values](QSqlDatabase& db) {
            execSql(db, QStringLiteral("DELETE FROM t"));
            SqlTransaction transaction(db);
            SqliteBatchStatement insert(db, QStringLiteral("INSERT INTO t (k, v) VALUES (?, ?)"));
            EncodedRows rows({QStringLiteral("k"), QStringLiteral("v")});
            for (int i = 0; i < values.size(); ++i) {
                const QVariantList row{QStringLiteral("k%1").arg(i), values[i]};
                if (encoded)
                    rows.append(row);
                else
                    insert.exec(row);
            }
            if (encoded) {
                for (qsizetype row = 0; row < rows.rowCount(); ++row)
                    insert.exec(rows, row, 1);
            }
            transaction.commit();
        }));
        return rows();
    };
    const QStringList asValues = written(false, values);
    ASSERT_EQ(asValues.size(), values.size());
    EXPECT_EQ(written(true, values), asValues);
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

namespace {

struct KeyValue {
    QString key;
    int value = 0;
};

RowValues keyValueRow(const KeyValue& item)
{
    return {{QStringLiteral("k"), QStringLiteral("v")}, {item.key, item.value}};
}

} // namespace

// Rows go in several to a statement: every count around the statement size
// stores every row once, later rows replace earlier ones with their key as
// they would one by one, and row triggers fire once per row in order.
TEST_F(SqliteBatch, InsertEachWritesEveryRowWhateverTheirCount)
{
    const int chunk = rowsPerInsert(2);
    ASSERT_GT(chunk, 1);
    for (const int count : {0, 1, chunk - 1, chunk, chunk + 1, 3 * chunk + 2}) {
        SCOPED_TRACE(count);
        test::awaitTask(thread.run([count](QSqlDatabase& db) {
            emptyWithInsertsNoted(db);
            QList<KeyValue> items;
            for (int i = 0; i < count; ++i)
                items.append({QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0')), i});
            // The last row repeats the first key: it wins, as a later row would.
            if (count > 1)
                items.append({items.first().key, -1});
            SqlTransaction transaction(db);
            insertEach(db, QStringLiteral("t"), items, keyValueRow, ConflictRule::replace);
            transaction.commit();
        }));
        QStringList expected;
        for (int i = 0; i < count; ++i)
            expected << QStringLiteral("r%1 integer %2").arg(i, 3, 10, QLatin1Char('0')).arg(i == 0 && count > 1 ? -1 : i);
        EXPECT_EQ(rows(), expected);
        const QStringList fired = test::awaitTask(thread.run([](QSqlDatabase& db) {
            QStringList keys;
            SqlStatement query(db, QStringLiteral("SELECT k FROM fired ORDER BY n"));
            query.exec();
            while (query.next())
                keys << query.query().value(0).toString();
            return keys;
        }));
        ASSERT_EQ(fired.size(), count > 1 ? count + 1 : count);
        if (count > 1)
            EXPECT_EQ(fired.last(), QStringLiteral("r000"));
    }
}

// Encoded rows go in several to a statement like insertEach's: every row
// once, in order.
TEST_F(SqliteBatch, InsertEncodedWritesEveryRowWhateverTheirCount)
{
    const int chunk = rowsPerInsert(2);
    for (const int count : {0, 1, chunk - 1, chunk, chunk + 1, 3 * chunk + 2}) {
        SCOPED_TRACE(count);
        test::awaitTask(thread.run([count](QSqlDatabase& db) {
            emptyWithInsertsNoted(db);
            const QStringList columns{QStringLiteral("k"), QStringLiteral("v")};
            EncodedRows rows(columns);
            for (int i = 0; i < count; ++i)
                rows.append({QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("v%1").arg(i)});
            // The last row repeats the first key: it wins, as a later row would.
            if (count > 1)
                rows.append({QStringLiteral("r000"), QStringLiteral("last")});
            SqlTransaction transaction(db);
            insertEncoded(db, QStringLiteral("t"), rows, ConflictRule::replace);
            transaction.commit();
        }));
        QStringList expected;
        for (int i = 0; i < count; ++i)
            expected << QStringLiteral("r%1 text '%2'")
                            .arg(i, 3, 10, QLatin1Char('0'))
                            .arg(i == 0 && count > 1 ? QStringLiteral("last") : QStringLiteral("v%1").arg(i));
        EXPECT_EQ(rows(), expected);
        const qint64 fired = test::awaitTask(thread.run([](QSqlDatabase& db) {
            return SqlStatement(db, QStringLiteral("SELECT count(*) FROM fired")).exec().singleInt();
        }));
        EXPECT_EQ(fired, count > 1 ? count + 1 : count);
    }
}

// The memory setting holds for the scope only, and a scope opened inside a
// transaction (where SQLite refuses the change) leaves everything as it was.
TEST_F(SqliteBatch, MemoryTempStoreHoldsForItsScopeOnly)
{
    const QList<int> settings = test::awaitTask(thread.run([](QSqlDatabase& db) {
        auto setting = [&db] { return int(SqlStatement(db, QStringLiteral("PRAGMA temp_store")).exec().singleInt()); };
        QList<int> seen{setting()};
        {
            const MemoryTempStore scope(db);
            seen << setting();
            SqlTransaction transaction(db);
            execSql(db, QStringLiteral("INSERT INTO t (k, v) VALUES ('a', 1)"));
            transaction.commit();
        }
        seen << setting();
        {
            SqlTransaction transaction(db);
            const MemoryTempStore scope(db);
            seen << setting();
            execSql(db, QStringLiteral("INSERT INTO t (k, v) VALUES ('b', 2)"));
            transaction.commit();
        }
        seen << setting();
        return seen;
    }));
    EXPECT_EQ(settings, (QList<int>{0, 2, 0, 0, 0}));
    EXPECT_EQ(rows(), (QStringList{"a integer 1", "b integer 2"}));
}

// SQLite honours the sorter's helper threads (PRAGMA threads reads them
// back) for the scope only, nested scopes included, and an index built with
// them holds every row in order.
TEST_F(SqliteBatch, SorterThreadsHoldForTheirScopeAndBuildAWholeIndex)
{
    const QList<int> settings = test::awaitTask(thread.run([](QSqlDatabase& db) {
        auto setting = [&db] { return int(SqlStatement(db, QStringLiteral("PRAGMA threads")).exec().singleInt()); };
        QList<int> seen{setting()};
        {
            const SorterThreads scope(db);
            seen << setting();
            {
                const SorterThreads nested(db);
                seen << setting();
            }
            seen << setting();
            // A small cache: the sort outgrows memory, so the helpers sort
            // and merge runs of it.
            execSql(db, QStringLiteral("PRAGMA cache_size=-512"));
            SqlTransaction transaction(db);
            execSql(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                                       "INSERT INTO t (k, v) SELECT printf('k%05d', i), "
                                       "printf('%05d value of a row', (i * 7919) % 60000) FROM n"));
            execSql(db, QStringLiteral("CREATE INDEX t_v ON t (v)"));
            transaction.commit();
        }
        seen << setting();
        return seen;
    }));
    const int wanted = SorterThreads::wanted();
    EXPECT_GE(wanted, 1);
    EXPECT_LE(wanted, 4);
    EXPECT_EQ(settings, (QList<int>{0, wanted, wanted, wanted, 0}));
    const QStringList checked = test::awaitTask(thread.run([](QSqlDatabase& db) {
        QStringList found;
        SqlStatement check(db, QStringLiteral("PRAGMA integrity_check"));
        check.exec();
        check.next();
        found << check.query().value(0).toString();
        SqlStatement ends(db, QStringLiteral("SELECT count(*), min(v), max(v) FROM t INDEXED BY t_v"));
        ends.exec();
        ends.next();
        for (int column = 0; column < 3; ++column)
            found << ends.query().value(column).toString();
        return found;
    }));
    EXPECT_EQ(checked, (QStringList{"ok", "60000", "00000 value of a row", "59999 value of a row"}));
}

// The build settings (the file mapped whole, the small cache) hold for the
// scope only, writes in it included, and opened inside a transaction they
// change nothing.
TEST_F(SqliteBatch, IndexBuildSettingsHoldForTheirScopeOnly)
{
    struct Seen {
        qint64 map;
        qint64 cache;
        bool operator==(const Seen&) const = default;
    };
    const QList<Seen> settings = test::awaitTask(thread.run([](QSqlDatabase& db) {
        auto seen = [&db] {
            return Seen{SqlStatement(db, QStringLiteral("PRAGMA mmap_size")).exec().singleInt(),
                        SqlStatement(db, QStringLiteral("PRAGMA cache_size")).exec().singleInt()};
        };
        QList<Seen> found{seen()};
        {
            const IndexBuildSettings scope(db);
            found << seen();
            SqlTransaction transaction(db);
            execSql(db, QStringLiteral("INSERT INTO t (k, v) VALUES ('a', 1)"));
            execSql(db, QStringLiteral("CREATE INDEX t_v ON t (v)"));
            transaction.commit();
        }
        found << seen();
        {
            SqlTransaction transaction(db);
            const IndexBuildSettings scope(db);
            found << seen();
            transaction.commit();
        }
        found << seen();
        return found;
    }));
    ASSERT_EQ(settings.size(), 5);
    const Seen before = settings[0];
    EXPECT_GT(settings[1].map, before.map);
    EXPECT_EQ(settings[1].cache, -IndexBuildSettings::kCacheKiB);
    EXPECT_EQ(settings[2], before);
    EXPECT_EQ(settings[3], before);
    EXPECT_EQ(settings[4], before);
    EXPECT_EQ(rows(), (QStringList{"a integer 1"}));
}

// Inside a large write's transaction (temporary storage in memory for its
// journals) the index build scope sorts through files with helper threads
// and a small cache, puts every setting back before the commit, and the index
// it builds holds every row even when the sort is cut into runs. With the
// connection's temporary database open SQLite refuses the change inside a
// transaction: the scope then changes nothing, the temporary table stays and
// the build still completes.
TEST_F(SqliteBatch, TransactionIndexBuildSortsThroughFilesInsideTheWrite)
{
    struct Seen {
        int store;
        qint64 cache;
        int threads;
        bool operator==(const Seen&) const = default;
    };
    struct Outcome {
        QList<Seen> seen;
        bool inFiles = false;
        QStringList checked;
    };
    for (const bool temporaryTable : {false, true}) {
        SCOPED_TRACE(temporaryTable ? "temporary table open" : "temporary database closed");
        const Outcome outcome = test::awaitTask(thread.run([temporaryTable](QSqlDatabase& db) {
            auto seen = [&db] {
                return Seen{int(SqlStatement(db, QStringLiteral("PRAGMA temp_store")).exec().singleInt()),
                            SqlStatement(db, QStringLiteral("PRAGMA cache_size")).exec().singleInt(),
                            int(SqlStatement(db, QStringLiteral("PRAGMA threads")).exec().singleInt())};
            };
            auto values = [&db](const QString& text, int columns) {
                SqlStatement query(db, text);
                query.exec();
                QStringList found;
                if (query.next())
                    for (int column = 0; column < columns; ++column)
                        found << query.query().value(column).toString();
                return found;
            };
            Outcome out;
            execSql(db, QStringLiteral("DROP INDEX IF EXISTS t_v"));
            execSql(db, QStringLiteral("DELETE FROM t"));
            // As a large write holds it, before its temporary table if any
            // (the change would drop that table).
            execSql(db, QStringLiteral("PRAGMA temp_store=MEMORY"));
            if (temporaryTable) {
                execSql(db, QStringLiteral("CREATE TEMP TABLE kept (x)"));
                execSql(db, QStringLiteral("INSERT INTO kept VALUES (7)"));
            }
            {
                SqlTransaction transaction(db);
                // Some 12 MB of keys: several runs at the scope's cache size.
                execSql(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                                           "INSERT INTO t (k, v) SELECT printf('k%05d', i), "
                                           "printf('%05d', (i * 7919) % 60000) || substr(printf('%0200d', 0), 1, 190) "
                                           "FROM n"));
                out.seen << seen();
                {
                    const TransactionIndexBuild scope(db);
                    out.inFiles = scope.sortsInFiles();
                    out.seen << seen();
                    execSql(db, QStringLiteral("CREATE INDEX t_v ON t (v)"));
                }
                out.seen << seen();
                transaction.commit();
            }
            out.checked << values(QStringLiteral("PRAGMA integrity_check"), 1)
                << values(QStringLiteral("SELECT count(*), min(substr(v, 1, 5)), max(substr(v, 1, 5)) "
                                         "FROM t INDEXED BY t_v"), 3);
            if (temporaryTable) {
                out.checked << values(QStringLiteral("SELECT x FROM kept"), 1);
                execSql(db, QStringLiteral("DROP TABLE kept"));
            }
            execSql(db, QStringLiteral("PRAGMA temp_store=DEFAULT"));
            return out;
        }));
        ASSERT_EQ(outcome.seen.size(), 3);
        const Seen before = outcome.seen[0];
        EXPECT_EQ(before.store, 2);
        EXPECT_EQ(outcome.seen[2], before);
        if (temporaryTable) {
            EXPECT_FALSE(outcome.inFiles);
            EXPECT_EQ(outcome.seen[1], before);
        } else {
            EXPECT_TRUE(outcome.inFiles);
            EXPECT_EQ(outcome.seen[1], (Seen{1, -IndexBuildSettings::kCacheKiB, SorterThreads::wanted()}));
        }
        QStringList expected{"ok", "60000", "00000", "59999"};
        if (temporaryTable)
            expected << "7";
        EXPECT_EQ(outcome.checked, expected);
    }
}
