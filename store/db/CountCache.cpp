#include "store/db/CountCache.h"

#include "store/db/SqlStatement.h"

#include <QHash>

namespace vantelo {

namespace {

struct CachedCount {
    qint64 changes = 0;
    qint64 dataVersion = 0;
    qint64 count = 0;
};

constexpr qsizetype kMaxEntries = 64;

QString cacheKey(const QSqlDatabase& db, const QString& sql, const QVariantList& arguments)
{
    QString key = db.connectionName() + QChar(0x1f) + sql;
    for (const QVariant& argument : arguments)
        key += QChar(0x1f) + QString::fromLatin1(argument.typeName()) + QLatin1Char(':') + argument.toString();
    return key;
}

} // namespace

qint64 cachedCount(QSqlDatabase& db, const QString& sql, const QVariantList& arguments)
{
    thread_local QHash<QString, CachedCount> cache;
    SqlStatement version(db, QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version"));
    version.exec();
    version.next();
    const qint64 changes = version.query().value(0).toLongLong();
    const qint64 dataVersion = version.query().value(1).toLongLong();

    const QString key = cacheKey(db, sql, arguments);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd() && found->changes == changes && found->dataVersion == dataVersion)
        return found->count;
    const qint64 count = SqlStatement(db, sql).exec(arguments).singleInt();
    if (cache.size() >= kMaxEntries)
        cache.clear();
    cache.insert(key, {changes, dataVersion, count});
    return count;
}

} // namespace vantelo
