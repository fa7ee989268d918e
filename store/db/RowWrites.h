#pragma once

#include "store/db/RowEncoding.h"

#include <QSqlDatabase>
#include <vector>

namespace vantelo {

// What an insert does when a row with the same key exists.
enum class ConflictRule { abort, ignore, replace };

// "INSERT OR REPLACE INTO table (c1,c2) VALUES (?,?)" and its kin.
QString insertStatement(const QString& table, const QStringList& columns, ConflictRule rule);

// Inserts one row; returns SQLite's row id of the new row.
qint64 insertRow(QSqlDatabase& db, const QString& table, const RowValues& row, ConflictRule rule);

// Inserts every row with one prepared statement; all rows must have the
// columns of the first. The caller holds the transaction.
void insertRows(QSqlDatabase& db, const QString& table, const std::vector<RowValues>& rows, ConflictRule rule);

// "UPDATE table SET c1 = ?, … WHERE <where>" with the row's values, then
// `whereValues`; returns the number of rows changed.
int updateRows(QSqlDatabase& db, const QString& table, const RowValues& row, const QString& where,
               const QVariantList& whereValues);

} // namespace vantelo
