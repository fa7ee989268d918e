/*
 * Builds the server and section filter as SQL text, appending each value right after its
 * placeholder so that both stay in the same order.
 */
#include "store/db/LibraryScope.h"

namespace vantelo {

QString LibraryScope::condition(QVariantList& arguments, QStringView alias) const
{
    const QString prefix = alias.isEmpty() ? QString() : alias.toString() + QLatin1Char('.');
    QString sql = prefix + QStringLiteral("server_id = ?");
    arguments << serverId;
    if (sectionId) {
        sql += QStringLiteral(" and ") + prefix + QStringLiteral("section_id = ?");
        arguments << *sectionId;
    }
    return sql;
}

} // namespace vantelo
