/*
 * Supplies the two parts of remembering a result: a version that shows whether data changed, and a
 * key for the statement that read it.
 */
#include "store/db/DataVersion.h"

#include "store/db/SqlStatement.h"

namespace vantelo {

DataVersion currentDataVersion(QSqlDatabase& db)
{
    SqlStatement version(db, QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version"));
    version.exec();
    version.next();
    return {version.query().value(0).toLongLong(), version.query().value(1).toLongLong()};
}

QString statementKey(const QSqlDatabase& db, const QString& sql, const QVariantList& arguments)
{
    QString key = db.connectionName() + QChar(0x1f) + sql;
    // The type name keeps equal texts apart: the number 1 and the text "1" give different keys.
    for (const QVariant& argument : arguments)
        key += QChar(0x1f) + QString::fromLatin1(argument.typeName()) + QLatin1Char(':') + argument.toString();
    return key;
}

} // namespace vantelo
