/*
 * Moves rows in and out of SQLite through its C interface, on the connection Qt's driver opened,
 * and tunes that connection for large writes. Rows reach a statement either as QVariants or
 * through EncodedRows, whose byte buffer is bound without a copy; kindOf classifies the values on
 * both paths, so both store the same thing. The scope guards change a connection setting on
 * construction and put it back on destruction, with a sentinel for "nothing changed". They also
 * build on each other: DeferredIndexes::restore opens a TransactionIndexBuild, which in turn holds
 * a cache size and the sorter threads.
 */
#include "store/db/SqliteBatchStatement.h"

#include "store/db/DatabaseError.h"
#include "store/db/MissingIndexes.h"
#include "store/db/SqlStatement.h"

#include <QSqlDriver>
#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <bit>
#include <sqlite3.h>

namespace vantelo {

namespace {

// How SqliteBatchStatement binds `value`: its kind, and its integer or double.
// Texts and blobs are left to the caller.
EncodedRows::Kind kindOf(const QVariant& value)
{
    // Decides by type alone for the listed types: a typed null integer is bound as 0, not as NULL.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return EncodedRows::Kind::null;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return EncodedRows::Kind::integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return EncodedRows::Kind::real;
    case QMetaType::QByteArray:
        return EncodedRows::Kind::blob;
    default:
        // Texts, and whatever else reads as one.
        if (value.isNull() && value.typeId() != QMetaType::QString)
            return EncodedRows::Kind::null;
        return EncodedRows::Kind::text;
    }
}

// Appends the text's UTF-8 bytes: ASCII, most texts of a library, is copied
// byte by byte without the allocation of toUtf8.
void appendUtf8(QByteArray& bytes, const QString& text)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size());
    char* out = bytes.data() + start;
    for (const QChar character : text) {
        if (character.unicode() >= 0x80) {
            // The resize left one byte per character, too few from here on: "Béla" has 4
            // characters but 5 UTF-8 bytes. The part already copied is dropped and the whole text
            // encoded again from `start`.
            bytes.truncate(start);
            bytes.append(text.toUtf8());
            return;
        }
        *out++ = char(character.unicode());
    }
}

} // namespace

// Values lie in one flat list, row after row, so 12 values over 4 columns are 3 rows. Without
// columns the division would be by zero.
qsizetype EncodedRows::rowCount() const
{
    return m_columns.isEmpty() ? 0 : qsizetype(m_values.size()) / m_columns.size();
}

void EncodedRows::append(const QVariantList& row)
{
    // Only whole rows may enter: value() finds a cell at row * width + column, so one missing
    // value would shift every later row. The check comes before the first write, so a rejected row
    // leaves the object as it was.
    if (row.size() != m_columns.size())
        throw DatabaseError(QStringLiteral("%1 values for %2 columns").arg(row.size()).arg(m_columns.size()));
    for (const QVariant& value : row) {
        Value encoded;
        encoded.kind = kindOf(value);
        switch (encoded.kind) {
        case Kind::null:
            break;
        case Kind::integer:
            encoded.number = value.toLongLong();
            break;
        case Kind::real:
            // The double travels as its bit pattern in the integer field and is cast back in bind,
            // so no precision is lost.
            encoded.number = std::bit_cast<qint64>(value.toDouble());
            break;
        case Kind::text:
        case Kind::blob: {
            // An offset, not a pointer, because the buffer may move as it grows. With 10 bytes
            // already stored, "abc" gets number 10 and size 3.
            encoded.number = m_bytes.size();
            if (encoded.kind == Kind::blob)
                m_bytes.append(*static_cast<const QByteArray*>(value.constData()));
            else if (value.typeId() == QMetaType::QString)
                appendUtf8(m_bytes, *static_cast<const QString*>(value.constData()));
            else
                appendUtf8(m_bytes, value.toString());
            // Measured from the buffer's growth, as the UTF-8 length can differ from the QString's
            // length.
            encoded.size = m_bytes.size() - encoded.number;
            break;
        }
        }
        m_values.push_back(encoded);
    }
}

// The driver hands out its sqlite3*.
sqlite3* sqliteConnection(QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is compared before the cast below, which would otherwise read another driver's
    // handle as an SQLite pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("The library database connection is not an SQLite connection"));
    // The variant holds the pointer itself, so constData() is the address of a sqlite3*.
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection)
        throw DatabaseError(QStringLiteral("The library database connection is not open"));
    return connection;
}

SqliteBatchStatement::SqliteBatchStatement(QSqlDatabase& db, const QString& text)
    : m_db(sqliteConnection(db)), m_text(text)
{
    const QByteArray utf8 = text.toUtf8();
    // The persistent flag tells SQLite that the statement will be kept and run many times. A
    // failed prepare leaves m_statement null, so nothing is left to finalize when the constructor
    // throws.
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr)
        != SQLITE_OK)
        fail(QStringLiteral("prepare"));
    m_parameterCount = sqlite3_bind_parameter_count(m_statement);
    // One slot per parameter, so binding one never touches the bytes another still points to.
    m_texts.resize(size_t(m_parameterCount));
}

SqliteBatchStatement::~SqliteBatchStatement() { sqlite3_finalize(m_statement); }

void SqliteBatchStatement::exec(const QVariantList& values)
{
    // The count must match exactly: a reset keeps the old bindings, so a parameter left out would
    // silently repeat the previous row's value.
    if (values.size() != m_parameterCount)
        throw DatabaseError(
            QStringLiteral("%1 values for %2 placeholders [%3]").arg(values.size()).arg(m_parameterCount).arg(m_text));
    for (int i = 0; i < m_parameterCount; ++i)
        bind(i, values.at(i));
    step();
}

void SqliteBatchStatement::exec(const EncodedRows& rows, qsizetype first, qsizetype count)
{
    const qsizetype width = rows.columns().size();
    // The statement must hold exactly one placeholder per value: 3 rows of 4 columns need 12. A
    // last, shorter batch therefore needs a statement of its own.
    if (first < 0 || count < 0 || first + count > rows.rowCount() || count * width != m_parameterCount)
        throw DatabaseError(QStringLiteral("%1 rows of %2 values for %3 placeholders [%4]")
                                .arg(count)
                                .arg(width)
                                .arg(m_parameterCount)
                                .arg(m_text));
    // Runs on across the rows, as the placeholders are numbered through the whole statement: with
    // 4 columns, the second row starts at index 4.
    int index = 0;
    for (qsizetype row = first; row < first + count; ++row) {
        for (qsizetype column = 0; column < width; ++column)
            bind(index++, rows, rows.value(row, column));
    }
    step();
}

void SqliteBatchStatement::step()
{
    const int stepped = sqlite3_step(m_statement);
    // Reset before any throw: a statement left mid-step would hold the transaction.
    sqlite3_reset(m_statement);
    // A row counts as success too, though it is not read. Resetting a failed statement reports the
    // same error again, so fail() still finds its message.
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        fail(QStringLiteral("execute"));
}

void SqliteBatchStatement::bind(int index, const EncodedRows& rows, const EncodedRows::Value& value)
{
    // SQLite numbers parameters from 1.
    const int position = index + 1;
    int result = SQLITE_OK;
    // The bytes stay in `rows` until the statement has run.
    switch (value.kind) {
    case EncodedRows::Kind::null:
        result = sqlite3_bind_null(m_statement, position);
        break;
    case EncodedRows::Kind::integer:
        result = sqlite3_bind_int64(m_statement, position, value.number);
        break;
    case EncodedRows::Kind::real:
        result = sqlite3_bind_double(m_statement, position, std::bit_cast<double>(value.number));
        break;
    case EncodedRows::Kind::text:
        // SQLITE_STATIC means that SQLite keeps the pointer and makes no copy, so `rows` must not
        // grow or go away before the step. exec binds and steps in one call for this reason.
        result = sqlite3_bind_text64(m_statement, position, rows.bytes(value), sqlite3_uint64(value.size),
                                     SQLITE_STATIC, SQLITE_UTF8);
        break;
    case EncodedRows::Kind::blob:
        result = sqlite3_bind_blob64(m_statement, position, rows.bytes(value), sqlite3_uint64(value.size),
                                     SQLITE_STATIC);
        break;
    }
    if (result != SQLITE_OK)
        fail(QStringLiteral("bind"));
}

// Only binds; the first nextRow() runs the statement.
void SqliteBatchStatement::start(const QVariantList& values)
{
    if (values.size() != m_parameterCount)
        throw DatabaseError(
            QStringLiteral("%1 values for %2 placeholders [%3]").arg(values.size()).arg(m_parameterCount).arg(m_text));
    // An earlier read may have stopped before its last row, and SQLite refuses new bindings while
    // a statement is under way.
    sqlite3_reset(m_statement);
    for (int i = 0; i < m_parameterCount; ++i)
        bind(i, values.at(i));
}

bool SqliteBatchStatement::nextRow()
{
    const int stepped = sqlite3_step(m_statement);
    if (stepped == SQLITE_ROW)
        return true;
    // Reset at the end and on an error alike, before any throw, so that a finished read does not
    // stay open on the connection.
    sqlite3_reset(m_statement);
    if (stepped != SQLITE_DONE)
        fail(QStringLiteral("step"));
    return false;
}

// Reads the current row, so only valid after nextRow() returned true. NULL reads as 0.
qint64 SqliteBatchStatement::columnInt(int column) const { return sqlite3_column_int64(m_statement, column); }

QByteArrayView SqliteBatchStatement::columnText(int column) const
{
    // The text is fetched before its length: this call may convert the value to UTF-8, and
    // sqlite3_column_bytes then counts the converted bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

void SqliteBatchStatement::bind(int index, const QVariant& value)
{
    const int position = index + 1;
    int result = SQLITE_OK;
    switch (kindOf(value)) {
    case EncodedRows::Kind::null:
        result = sqlite3_bind_null(m_statement, position);
        break;
    case EncodedRows::Kind::integer:
        result = sqlite3_bind_int64(m_statement, position, value.toLongLong());
        break;
    case EncodedRows::Kind::real:
        result = sqlite3_bind_double(m_statement, position, value.toDouble());
        break;
    case EncodedRows::Kind::blob: {
        // Kept in the member because SQLite gets only a pointer. After start() the bytes must last
        // through all the nextRow() calls, until the parameter is bound again.
        QByteArray& bytes = m_texts[size_t(index)];
        bytes = value.toByteArray();
        result = sqlite3_bind_blob64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_STATIC);
        break;
    }
    case EncodedRows::Kind::text: {
        // The bytes live until the row is written.
        QByteArray& text = m_texts[size_t(index)];
        text = value.typeId() == QMetaType::QString ? static_cast<const QString*>(value.constData())->toUtf8()
                                                   : value.toString().toUtf8();
        result = sqlite3_bind_text64(m_statement, position, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
    }
    if (result != SQLITE_OK)
        fail(QStringLiteral("bind"));
}

// Reads the connection's latest error, so it must run before another call on the connection
// replaces it.
void SqliteBatchStatement::fail(const QString& what) const
{
    throw DatabaseError(
        QStringLiteral("SQLite %1 failed: %2 [%3]").arg(what, QString::fromUtf8(sqlite3_errmsg(m_db)), m_text));
}

MemoryTempStore::MemoryTempStore(QSqlDatabase& db) : m_db(sqliteConnection(db))
{
    // Autocommit is off exactly while a transaction is open.
    if (!sqlite3_get_autocommit(m_db))
        return;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA temp_store", -1, &read, nullptr) != SQLITE_OK)
        return;
    // -1 stands for a setting that could not be read, and nothing is changed then.
    const int current = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int(read, 0) : -1;
    sqlite3_finalize(read);
    constexpr int kMemory = 2;
    if (current < 0 || current == kMemory)
        return;
    // A failure only leaves the slower setting.
    if (sqlite3_exec(m_db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr) == SQLITE_OK)
        m_previous = current;
}

MemoryTempStore::~MemoryTempStore()
{
    // With a transaction open the setting cannot go back, so the guard has to outlive the
    // transaction it was made for.
    if (m_previous < 0 || !sqlite3_get_autocommit(m_db))
        return;
    const QByteArray restore = "PRAGMA temp_store=" + QByteArray::number(m_previous);
    sqlite3_exec(m_db, restore.constData(), nullptr, nullptr, nullptr);
}

namespace {

qint64 readPragma(sqlite3* db, const char* text)
{
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db, text, -1, &read, nullptr) != SQLITE_OK)
        return 0;
    const qint64 value = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int64(read, 0) : 0;
    sqlite3_finalize(read);
    return value;
}

void setCacheKiB(sqlite3* db, qint64 kib)
{
    // The minus sign makes SQLite read the number as KiB: 8192 gives "cache_size=-8192".
    const QByteArray text = "PRAGMA cache_size=-" + QByteArray::number(kib);
    sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr);
}

} // namespace

BulkWriteCache::BulkWriteCache(QSqlDatabase& db, qint64 rowCount)
{
    sqlite3* connection = sqliteConnection(db);
    // About a kibibyte of index pages per song row; a quarter gibibyte at
    // most, which holds the hashed-key indexes of a million songs.
    constexpr qint64 kBytesPerRow = 1024;
    constexpr qint64 kMostKiB = 256 * 1024;
    // 100,000 rows ask for 100,000 KiB; from 262,144 rows on the cap applies.
    const qint64 wantedKiB = std::min(kMostKiB, rowCount * kBytesPerRow / 1024);
    const qint64 current = readPragma(connection, "PRAGMA cache_size");
    // A negative size is in KiB, a positive one in pages.
    const qint64 currentKiB = current < 0 ? -current : current * readPragma(connection, "PRAGMA page_size") / 1024;
    // The cache is only ever widened here; a small write keeps the size it finds.
    if (wantedKiB > currentKiB)
        m_cache.emplace(connection, wantedKiB);
}

ScopedCacheSize::ScopedCacheSize(sqlite3* db, qint64 kib) : m_db(db)
{
    const qint64 current = readPragma(m_db, "PRAGMA cache_size");
    // 0 also marks "none changed" in m_previous, so a size read as 0 is left alone.
    if (current == 0 || current == -kib)
        return;
    setCacheKiB(m_db, kib);
    m_previous = current;
}

ScopedCacheSize::~ScopedCacheSize()
{
    if (m_previous == 0)
        return;
    // The old value goes back with its sign, so a size given in pages returns as pages and one in
    // KiB as KiB.
    const QByteArray restore = "PRAGMA cache_size=" + QByteArray::number(m_previous);
    sqlite3_exec(m_db, restore.constData(), nullptr, nullptr, nullptr);
}

IndexBuildSettings::IndexBuildSettings(QSqlDatabase& db) : m_db(sqliteConnection(db))
{
    if (!sqlite3_get_autocommit(m_db))
        return;
    // SQLite caps the size at its own limit.
    constexpr qint64 kWholeFile = qint64(1) << 40;
    const qint64 map = readPragma(m_db, "PRAGMA mmap_size");
    // A map that is already this large stays, and m_previousMap then keeps its -1.
    if (map < kWholeFile) {
        const QByteArray text = "PRAGMA mmap_size=" + QByteArray::number(kWholeFile);
        if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            m_previousMap = map;
    }
    // Unlike BulkWriteCache this may shrink the cache, for example from 262,144 KiB to 8192.
    m_cache.emplace(m_db, kCacheKiB);
}

IndexBuildSettings::~IndexBuildSettings()
{
    // The cache size goes back even with a transaction open, the map size only outside one.
    m_cache.reset();
    if (m_previousMap >= 0 && sqlite3_get_autocommit(m_db)) {
        const QByteArray restore = "PRAGMA mmap_size=" + QByteArray::number(m_previousMap);
        sqlite3_exec(m_db, restore.constData(), nullptr, nullptr, nullptr);
    }
}

SorterThreads::SorterThreads(QSqlDatabase& db) : m_db(sqliteConnection(db))
{
    // A limit of -1 only reads the current value.
    const int current = sqlite3_limit(m_db, SQLITE_LIMIT_WORKER_THREADS, -1);
    if (current >= wanted())
        return;
    // sqlite3_limit returns the value it replaces, which the destructor needs.
    m_previous = sqlite3_limit(m_db, SQLITE_LIMIT_WORKER_THREADS, wanted());
}

SorterThreads::~SorterThreads()
{
    if (m_previous >= 0)
        sqlite3_limit(m_db, SQLITE_LIMIT_WORKER_THREADS, m_previous);
}

// 16 cores give 4 threads, 2 cores give 2, and an unknown count still gives 1.
int SorterThreads::wanted() { return std::clamp(QThread::idealThreadCount(), 1, 4); }

namespace {

// SQLite changes temp_store by closing the temporary database, which drops
// its tables, and inside a transaction refuses once that database is open.
// While it has never been opened the change is safe anywhere.
bool temporaryDatabaseClosed(sqlite3* db) { return sqlite3_db_filename(db, "temp") == nullptr; }

} // namespace

TransactionIndexBuild::TransactionIndexBuild(QSqlDatabase& db) : m_db(sqliteConnection(db))
{
    if (!temporaryDatabaseClosed(m_db))
        return;
    constexpr int kFile = 1;
    const int store = int(readPragma(m_db, "PRAGMA temp_store"));
    // A store already on files needs no change and no restore, but the builds still sort in files,
    // so the steps below run either way.
    if (store != kFile) {
        if (sqlite3_exec(m_db, "PRAGMA temp_store=FILE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return;
        m_previousStore = store;
    }
    m_inFiles = true;
    m_cache.emplace(m_db, IndexBuildSettings::kCacheKiB);
    m_threads.emplace(db);
}

TransactionIndexBuild::~TransactionIndexBuild()
{
    m_threads.reset();
    m_cache.reset();
    // If the temporary database was opened in the meantime, the store stays on files: the change
    // would be refused or drop its tables.
    if (m_previousStore >= 0 && temporaryDatabaseClosed(m_db)) {
        const QByteArray restore = "PRAGMA temp_store=" + QByteArray::number(m_previousStore);
        sqlite3_exec(m_db, restore.constData(), nullptr, nullptr, nullptr);
    }
}

namespace {

// A table name cannot be a bound parameter, so it goes into the text as a quoted identifier, with
// inner quotes doubled: a"b becomes "a""b".
QString quotedName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// Nothing restores the indexes on destruction: a caller that commits without restore() leaves the
// table without them.
DeferredIndexes::DeferredIndexes(QSqlDatabase& db, const QString& table)
    : m_db(db), m_definitions(MissingIndexes::dropPlain(db, table))
{
}

void DeferredIndexes::restore()
{
    // Each definition scans the table and sorts every row of it.
    const TransactionIndexBuild sorting(m_db);
    for (const QString& definition : std::as_const(m_definitions))
        execSql(m_db, definition);
    // Emptied only after every definition ran, so a second call creates nothing. After a throw the
    // caller's transaction has to be rolled back.
    m_definitions.clear();
}

bool DeferredIndexes::worthwhile(QSqlDatabase& db, const QString& table, qsizetype rowCount)
{
    // The cheap test comes first and spares small writes the query; exactly 20,000 rows still
    // qualify.
    if (rowCount < kFromRows)
        return false;
    // EXISTS stops at the first row, so a full table costs no count. It yields 1 or 0, and the
    // negation makes an empty table true.
    return !SqlStatement(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + quotedName(table) + QLatin1Char(')'))
                .exec()
                .singleInt();
}

} // namespace vantelo
