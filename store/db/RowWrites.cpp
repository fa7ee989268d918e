#include "store/db/RowWrites.h"

#include "store/db/SqlStatement.h"

namespace vantelo {

QString insertStatement(const QString& table, const QStringList& columns, ConflictRule rule)
{
    QString verb = QStringLiteral("INSERT");
    if (rule == ConflictRule::ignore)
        verb = QStringLiteral("INSERT OR IGNORE");
    else if (rule == ConflictRule::replace)
        verb = QStringLiteral("INSERT OR REPLACE");
    return QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
        .arg(verb, table, columns.join(QLatin1Char(',')), placeholders(columns.size()));
}

qint64 insertRow(QSqlDatabase& db, const QString& table, const RowValues& row, ConflictRule rule)
{
    SqlStatement insert(db, insertStatement(table, row.columns, rule));
    insert.exec(row.values);
    return insert.lastInsertId().toLongLong();
}

int updateRows(QSqlDatabase& db, const QString& table, const RowValues& row, const QString& where,
               const QVariantList& whereValues)
{
    QStringList assignments;
    for (const QString& column : row.columns)
        assignments << column + QStringLiteral(" = ?");
    SqlStatement update(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, assignments.join(QStringLiteral(", ")), where));
    update.exec(row.values + whereValues);
    return update.rowsAffected();
}

} // namespace vantelo
