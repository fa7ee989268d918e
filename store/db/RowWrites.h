#pragma once

#include "store/db/RowEncoding.h"
#include "store/db/SqlStatement.h"
#include "store/db/SqliteBatchStatement.h"

#include <QSqlDatabase>
#include <optional>

namespace vantelo {

// What an insert does when a row with the same key exists.
enum class ConflictRule { abort, ignore, replace };

// "INSERT OR REPLACE INTO table (c1,c2) VALUES (?,?)" and its kin; with
// `rowCount` rows, "VALUES (?,?),(?,?)…".
QString insertStatement(const QString& table, const QStringList& columns, ConflictRule rule, int rowCount = 1);

// The rows insertEach writes per statement for rows of `columnCount` values.
int rowsPerInsert(qsizetype columnCount);

// Inserts one row; returns SQLite's row id of the new row.
qint64 insertRow(QSqlDatabase& db, const QString& table, const RowValues& row, ConflictRule rule);

// Maps every item with `toRow` (every row the same columns) and inserts the
// rows through SQLite's own interface, inside the caller's transaction.
// Several rows per statement: a statement on a table with triggers keeps a
// journal of the pages it changes, so one statement per row would copy the
// same index pages again for every row.
template<typename Items, typename ToRow>
void insertEach(QSqlDatabase& db, const QString& table, const Items& items, ToRow toRow, ConflictRule rule)
{
    std::optional<SqliteBatchStatement> insert;
    QStringList columns;
    QVariantList pending;
    int pendingRows = 0;
    int chunk = 1;
    for (const auto& item : items) {
        RowValues row = toRow(item);
        if (columns.isEmpty()) {
            columns = row.columns;
            chunk = rowsPerInsert(columns.size());
            pending.reserve(columns.size() * chunk);
        }
        pending.append(std::move(row.values));
        if (++pendingRows < chunk)
            continue;
        if (!insert)
            insert.emplace(db, insertStatement(table, columns, rule, chunk));
        insert->exec(pending);
        pending.clear();
        pendingRows = 0;
    }
    if (pendingRows == 0)
        return;
    // The rows left over go one to a statement: compiling a statement for
    // just their number, again on every call, costs more than the journals
    // of single-row statements.
    SqliteBatchStatement single(db, insertStatement(table, columns, rule, 1));
    const qsizetype width = columns.size();
    for (qsizetype at = 0; at < pending.size(); at += width)
        single.exec(pending.mid(at, width));
}

// insertEach for rows made already.
inline void insertRows(QSqlDatabase& db, const QString& table, const QList<RowValues>& rows, ConflictRule rule)
{
    insertEach(db, table, rows, [](const RowValues& row) { return row; }, rule);
}

// insertEach for rows encoded already, on the database thread only binding them.
void insertEncoded(QSqlDatabase& db, const QString& table, const EncodedRows& rows, ConflictRule rule);

// insertEach in a transaction of its own (all rows or none); returns their number.
template<typename Items, typename ToRow>
int insertAll(QSqlDatabase& db, const QString& table, const Items& items, ToRow toRow, ConflictRule rule)
{
    SqlTransaction transaction(db);
    insertEach(db, table, items, toRow, rule);
    transaction.commit();
    return int(items.size());
}

// "UPDATE table SET c1 = ?, … WHERE <where>" with the row's values, then
// `whereValues`; returns the number of rows changed.
int updateRows(QSqlDatabase& db, const QString& table, const RowValues& row, const QString& where,
               const QVariantList& whereValues);

} // namespace vantelo
