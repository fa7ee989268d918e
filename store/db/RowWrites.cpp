/*
 * Builds and runs the insert and update statements for encoded rows. Table names, column names and
 * conditions are put into the SQL text, while row values are bound by position, so columns and
 * values must keep the same order.
 */
#include "store/db/RowWrites.h"

#include "store/db/SqlStatement.h"

#include <algorithm>

namespace vantelo {

QString insertStatement(const QString& table, const QStringList& columns, ConflictRule rule, int rowCount)
{
    QString verb = QStringLiteral("INSERT");
    if (rule == ConflictRule::ignore)
        verb = QStringLiteral("INSERT OR IGNORE");
    else if (rule == ConflictRule::replace)
        verb = QStringLiteral("INSERT OR REPLACE");
    const QString values = QLatin1Char('(') + placeholders(columns.size()) + QLatin1Char(')');
    QStringList rows;
    for (int i = 0; i < std::max(rowCount, 1); ++i)
        rows << values;
    return QStringLiteral("%1 INTO %2 (%3) VALUES %4").arg(verb, table, columns.join(QLatin1Char(',')), rows.join(QLatin1Char(',')));
}

int rowsPerInsert(qsizetype columnCount)
{
    // Within the 999 placeholders every SQLite build takes; more rows per
    // statement gain little.
    constexpr qsizetype kPlaceholders = 999;
    constexpr qsizetype kMostRows = 32;
    // 6 columns would allow 166 rows and are held to 32; 40 columns give 24. More than 999 columns
    // still give 1, and a count of 0 is treated as 1 to avoid dividing by zero.
    return int(std::clamp<qsizetype>(kPlaceholders / std::max<qsizetype>(columnCount, 1), 1, kMostRows));
}

void insertEncoded(QSqlDatabase& db, const QString& table, const EncodedRows& rows, ConflictRule rule)
{
    const qsizetype count = rows.rowCount();
    if (count == 0)
        return;
    const int chunk = rowsPerInsert(rows.columns().size());
    // Integer division rounds down to whole chunks: 70 rows with a chunk of 32 give 64, so two
    // statements of 32 rows and then six single rows.
    const qsizetype full = count / chunk * chunk;
    if (full > 0) {
        SqliteBatchStatement insert(db, insertStatement(table, rows.columns(), rule, chunk));
        for (qsizetype at = 0; at < full; at += chunk)
            insert.exec(rows, at, chunk);
    }
    if (full == count)
        return;
    // As insertEach: the rows left over go one to a statement.
    SqliteBatchStatement single(db, insertStatement(table, rows.columns(), rule, 1));
    for (qsizetype at = full; at < count; ++at)
        single.exec(rows, at, 1);
}

qint64 insertRow(QSqlDatabase& db, const QString& table, const RowValues& row, ConflictRule rule)
{
    SqlStatement insert(db, insertStatement(table, row.columns, rule));
    insert.exec(row.values);
    // Under the ignore rule a skipped row gets no row id of its own, so the result identifies the
    // row only when it was really inserted.
    return insert.lastInsertId().toLongLong();
}

int updateRows(QSqlDatabase& db, const QString& table, const RowValues& row, const QString& where,
               const QVariantList& whereValues)
{
    QStringList assignments;
    for (const QString& column : row.columns)
        assignments << column + QStringLiteral(" = ?");
    SqlStatement update(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, assignments.join(QStringLiteral(", ")), where));
    // The SET placeholders come before those of the condition, so the row's values are bound
    // first.
    update.exec(row.values + whereValues);
    return update.rowsAffected();
}

} // namespace vantelo
