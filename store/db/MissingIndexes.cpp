/*
 * Compares the indexes a file holds with those of a freshly created schema and hands out the
 * CREATE statements for the difference. The expected set comes from building the schema in memory,
 * so it follows SchemaUpgrade without a second list to maintain. dropPlain() returns definitions
 * of the same kind, which a caller can run later to build the indexes again.
 */
#include "store/db/MissingIndexes.h"

#include "store/db/SchemaUpgrade.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqlStatement.h"

#include <QAtomicInteger>
#include <QSqlQuery>
#include <utility>
#include <vector>

namespace vantelo::MissingIndexes {

namespace {

// A name cannot be bound as a value, so it is quoted into the text with inner quotes doubled: a"b
// becomes "a""b".
QString quotedName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Indexes SQLite made itself (primary keys, unique constraints) have no
// definition.
const QString kPlainIndexes = QStringLiteral("SELECT m.name, m.sql FROM sqlite_schema m "
                                             "JOIN pragma_index_list(m.tbl_name) l ON l.name = m.name "
                                             "WHERE m.type = 'index' AND l.\"unique\" = 0 AND m.sql IS NOT NULL");

using Definitions = std::vector<std::pair<QString, QString>>;

Definitions plainIndexes(QSqlDatabase& db, const QString& extraCondition = {}, const QVariantList& arguments = {})
{
    Definitions found;
    SqlStatement read(db, kPlainIndexes + extraCondition + QStringLiteral(" ORDER BY m.name"));
    read.exec(arguments);
    while (read.next())
        found.emplace_back(read.query().value(0).toString(), read.query().value(1).toString());
    return found;
}

QAtomicInteger<quint64> schemaConnections;

Definitions readSchemaIndexes()
{
    const QString name = QStringLiteral("vantelo-schema-%1").arg(schemaConnections.fetchAndAddRelaxed(1));
    Definitions found;
    {
        QSqlDatabase memory = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        memory.setDatabaseName(QStringLiteral(":memory:"));
        if (memory.open()) {
            SongSearchIndex::prepareConnection(memory);
            SqlTransaction transaction(memory);
            SchemaUpgrade::createSchema(memory);
            transaction.commit();
            found = plainIndexes(memory);
        }
        memory.close();
    }
    // Qt wants no QSqlDatabase handle left when a connection is removed, which is why the handle
    // lives in the inner block above.
    QSqlDatabase::removeDatabase(name);
    return found;
}

const Definitions& schemaIndexes()
{
    static const Definitions indexes = readSchemaIndexes();
    return indexes;
}

} // namespace

QStringList definitions(QSqlDatabase& db)
{
    QStringList missing;
    for (const auto& [name, definition] : schemaIndexes()) {
        if (!present(db, name))
            missing << definition;
    }
    return missing;
}

bool present(QSqlDatabase& db, const QString& name)
{
    return SqlStatement(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?)"))
        .exec({name})
        .singleInt();
}

QStringList dropPlain(QSqlDatabase& db, const QString& table)
{
    QStringList dropped;
    // The names are read to the end before the first DROP, because SQLite refuses to drop an index
    // while a SELECT is still running on the connection.
    for (const auto& [name, definition] : plainIndexes(db, QStringLiteral(" AND m.tbl_name = ?"), {table})) {
        execSql(db, QStringLiteral("DROP INDEX ") + quotedName(name));
        dropped << definition;
    }
    return dropped;
}

} // namespace vantelo::MissingIndexes
