#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vantelo {

// The SQLite connection behind a QSQLITE database (throws DatabaseError when
// there is none).
sqlite3* sqliteConnection(QSqlDatabase& db);

// Rows of values made ready to bind, on any thread: each value is read as
// SqliteBatchStatement binds a QVariant, and texts are encoded as UTF-8 once,
// into one buffer, so the database thread only hands SQLite their bytes.
class EncodedRows {
public:
    EncodedRows() = default;
    explicit EncodedRows(QStringList columns) : m_columns(std::move(columns)) {}

    const QStringList& columns() const { return m_columns; }
    qsizetype rowCount() const;
    bool isEmpty() const { return m_values.empty(); }

    // Appends one row: a value per column, in the columns' order.
    void append(const QVariantList& row);

    // How a value is bound.
    enum class Kind : quint8 { null, integer, real, text, blob };
    struct Value {
        qint64 number = 0;  // the integer, the double's bits, or where the bytes start
        qint64 size = 0;    // the bytes of a text or blob
        Kind kind = Kind::null;
    };
    const Value& value(qsizetype row, qsizetype column) const { return m_values[size_t(row * m_columns.size() + column)]; }
    const char* bytes(const Value& value) const { return m_bytes.constData() + value.number; }

private:
    QStringList m_columns;
    std::vector<Value> m_values;
    QByteArray m_bytes;
};

// One statement prepared once and run for every row of a batch write,
// straight through SQLite's own interface on the database thread's connection
// (the one the Qt driver opened). Batch writes then cost what SQLite needs,
// not QSqlQuery's handling of every value. Binds like SqlStatement: an invalid
// QVariant is NULL, a null QString the empty text; texts go in as UTF-8.
// Every failure throws DatabaseError with SQLite's message and the text.
class SqliteBatchStatement {
public:
    SqliteBatchStatement(QSqlDatabase& db, const QString& text);
    ~SqliteBatchStatement();
    SqliteBatchStatement(const SqliteBatchStatement&) = delete;
    SqliteBatchStatement& operator=(const SqliteBatchStatement&) = delete;

    // Binds the values in order to the "?" placeholders and runs the statement.
    void exec(const QVariantList& values);
    // The same with the values of `count` rows of `rows` from row `first`.
    void exec(const EncodedRows& rows, qsizetype first, qsizetype count);

    // For a reading statement: binds the values, then each `nextRow` steps to
    // the next result row (false after the last, the statement reset for the
    // next `start`). Columns read the current row.
    void start(const QVariantList& values);
    bool nextRow();
    qint64 columnInt(int column) const;
    // The column's UTF-8 text (empty for NULL), valid until the next step.
    QByteArrayView columnText(int column) const;

private:
    void bind(int index, const QVariant& value);
    void bind(int index, const EncodedRows& rows, const EncodedRows::Value& value);
    void step();
    [[noreturn]] void fail(const QString& what) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_text;
    int m_parameterCount = 0;
    // The UTF-8 texts bound to the current row, kept until it is written.
    std::vector<QByteArray> m_texts;
};

// Holds SQLite's temporary storage in memory (temp_store=MEMORY) for a bulk
// write begun in its scope, and puts the setting back after. Each statement
// of a write transaction on a table with triggers journals the pages it
// changes; once one journal outgrows SQLite's in-memory limit (the search
// index's batch writes do), every later one goes to a temporary file, a
// system call per page. Outside a transaction only (SQLite refuses the
// change inside one): within one it leaves the setting as it is.
class MemoryTempStore {
public:
    explicit MemoryTempStore(QSqlDatabase& db);
    ~MemoryTempStore();
    MemoryTempStore(const MemoryTempStore&) = delete;
    MemoryTempStore& operator=(const MemoryTempStore&) = delete;

private:
    sqlite3* m_db = nullptr;
    int m_previous = -1;  // the setting to put back; -1: none changed
};

// Holds a connection's page cache at a size in KiB for its scope and puts
// the size it had back after.
class ScopedCacheSize {
public:
    ScopedCacheSize(sqlite3* db, qint64 kib);
    ~ScopedCacheSize();
    ScopedCacheSize(const ScopedCacheSize&) = delete;
    ScopedCacheSize& operator=(const ScopedCacheSize&) = delete;

private:
    sqlite3* m_db = nullptr;
    qint64 m_previous = 0;  // the cache_size to put back; 0: none changed
};

// Widens the connection's page cache for a large write in its scope and puts
// the previous size back after (SQLite frees the pages above it). Rows keyed
// by hashed ids and sorted by title land on index pages all over the file;
// once those outgrow the cache, every row re-reads a page and spills a dirty
// one, so a million-row save costs far more than ten times a 100k one.
class BulkWriteCache {
public:
    BulkWriteCache(QSqlDatabase& db, qint64 rowCount);

private:
    std::optional<ScopedCacheSize> m_cache;
};

// Lets SQLite's sorter use worker threads in its scope (PRAGMA threads):
// an index build sorts every row of its table, and with helpers the sorting
// and merging of the sorted runs overlap the table scan. At most four, fewer
// on a machine with fewer cores.
class SorterThreads {
public:
    explicit SorterThreads(QSqlDatabase& db);
    ~SorterThreads();
    SorterThreads(const SorterThreads&) = delete;
    SorterThreads& operator=(const SorterThreads&) = delete;

    // The helper threads a build in scope may use.
    static int wanted();

private:
    sqlite3* m_db = nullptr;
    int m_previous = -1;  // the limit to put back; -1: none changed
};

// Sets a connection up for index builds over a large table in its scope and
// puts the settings back after. The whole file is mapped for reading, so each
// build's scan of the table reads the pages in place instead of copying them
// through the page cache, and the page cache is small: the sorter cuts its
// sorted runs at the cache's size, and runs of a few megabytes are sorted by
// its helper threads (SorterThreads) while the scan goes on, where one run of
// a whole index would be sorted by one thread after it. Outside a
// transaction only: within one it leaves the settings as they are.
class IndexBuildSettings {
public:
    explicit IndexBuildSettings(QSqlDatabase& db);
    ~IndexBuildSettings();
    IndexBuildSettings(const IndexBuildSettings&) = delete;
    IndexBuildSettings& operator=(const IndexBuildSettings&) = delete;

    // The cache in the scope, in KiB: runs of this size.
    static constexpr qint64 kCacheKiB = 8 * 1024;

private:
    sqlite3* m_db = nullptr;
    qint64 m_previousMap = -1;   // the mmap_size to put back; -1: none changed
    std::optional<ScopedCacheSize> m_cache;
};

// Sets a connection up for index builds inside a large write's transaction,
// where IndexBuildSettings changes nothing, and puts the settings back after.
// The write holds temporary storage in memory for its journals, and with it
// SQLite's sorter keeps a whole index as one run that one thread sorts after
// the table scan. In scope sorted runs go to temporary files and are cut at
// IndexBuildSettings' small-cache size, so the helper threads (SorterThreads)
// sort them while the scan goes on. Only while the connection's temporary
// database is closed (SQLite refuses the temp_store change in a transaction
// once it is open, and outside one would drop its tables): otherwise the
// scope changes nothing and the builds sort as before.
class TransactionIndexBuild {
public:
    explicit TransactionIndexBuild(QSqlDatabase& db);
    ~TransactionIndexBuild();
    TransactionIndexBuild(const TransactionIndexBuild&) = delete;
    TransactionIndexBuild& operator=(const TransactionIndexBuild&) = delete;

    // Whether the builds in scope sort through files with helpers.
    bool sortsInFiles() const { return m_inFiles; }

private:
    sqlite3* m_db = nullptr;
    bool m_inFiles = false;
    int m_previousStore = -1;  // the temp_store to put back; -1: none changed
    std::optional<ScopedCacheSize> m_cache;
    std::optional<SorterThreads> m_threads;
};

// For a large write into an empty table: drops the table's plain indexes
// (unique ones stay, they decide which rows replace which) inside the
// caller's transaction, and `restore` creates them again from their own
// stored definitions, each in one sorted pass instead of a random insert per
// row. The drop, the rows and the new indexes commit together, so a crash or
// a throw before the commit leaves the file as it was, indexes included.
// Reads the definitions from the file: every index the schema has, whatever
// step added it, comes back.
class DeferredIndexes {
public:
    DeferredIndexes(QSqlDatabase& db, const QString& table);
    DeferredIndexes(const DeferredIndexes&) = delete;
    DeferredIndexes& operator=(const DeferredIndexes&) = delete;

    // Creates the dropped indexes again; before the transaction commits.
    void restore();

    // Below this many rows a sorted rebuild saves less than it costs.
    static constexpr qsizetype kFromRows = 20000;

    // Whether a write of `rowCount` rows into `table` should defer its
    // indexes: the table holds no row and the write is large.
    static bool worthwhile(QSqlDatabase& db, const QString& table, qsizetype rowCount);

private:
    QSqlDatabase& m_db;
    QStringList m_definitions;
};

} // namespace vantelo
