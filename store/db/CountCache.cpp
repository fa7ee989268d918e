/*
 * Answers repeated count statements from a cache while the connection's data version stays the
 * same, and counts again once it differs.
 */
#include "store/db/CountCache.h"

#include "store/db/DataVersion.h"
#include "store/db/SqlStatement.h"

#include <QHash>

namespace vantelo {

namespace {

struct CachedCount {
    DataVersion version;
    qint64 count = 0;
};

constexpr qsizetype kMaxEntries = 64;

} // namespace

qint64 cachedCount(QSqlDatabase& db, const QString& sql, const QVariantList& arguments)
{
    thread_local QHash<QString, CachedCount> cache;
    // Read before counting: a commit that lands in between leaves the entry with the older
    // version, so the next call counts again.
    const DataVersion version = currentDataVersion(db);

    const QString key = statementKey(db, sql, arguments);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd() && found->version == version)
        return found->count;
    const qint64 count = SqlStatement(db, sql).exec(arguments).singleInt();
    // Bounds the memory by dropping all entries at 64.
    if (cache.size() >= kMaxEntries)
        cache.clear();
    cache.insert(key, {version, count});
    return count;
}

} // namespace vantelo
