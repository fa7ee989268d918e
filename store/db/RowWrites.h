#pragma once

#include "store/db/RowEncoding.h"
#include "store/db/SqlStatement.h"
#include "store/db/SqliteBatchStatement.h"

#include <QSqlDatabase>
#include <optional>

namespace vantelo {

// What an insert does when a row with the same key exists.
enum class ConflictRule { abort, ignore, replace };

// "INSERT OR REPLACE INTO table (c1,c2) VALUES (?,?)" and its kin.
QString insertStatement(const QString& table, const QStringList& columns, ConflictRule rule);

// Inserts one row; returns SQLite's row id of the new row.
qint64 insertRow(QSqlDatabase& db, const QString& table, const RowValues& row, ConflictRule rule);

// Maps every item with `toRow` and inserts the rows with one prepared
// statement (through SQLite's own interface), inside the caller's transaction.
template<typename Items, typename ToRow>
void insertEach(QSqlDatabase& db, const QString& table, const Items& items, ToRow toRow, ConflictRule rule)
{
    std::optional<SqliteBatchStatement> insert;
    for (const auto& item : items) {
        const RowValues row = toRow(item);
        if (!insert)
            insert.emplace(db, insertStatement(table, row.columns, rule));
        insert->exec(row.values);
    }
}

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
