/*
 * Turns sort types into the text that follows ORDER BY, without the keyword itself. List order is
 * key order: the first entry decides, and later ones only break its ties.
 */
#include "store/db/SortOrders.h"

#include <QStringList>

namespace vantelo {

namespace {
const QString kNewestFirst = QStringLiteral("create_time DESC");
}

QString albumSortOrder(SortType type)
{
    switch (type) {
    case SortType::addTimeAsc:
        return QStringLiteral("create_time ASC");
    case SortType::addTimeDesc:
        return QStringLiteral("create_time DESC");
    case SortType::nameAsc:
        return QStringLiteral("title_alpha ASC");
    case SortType::nameDesc:
        return QStringLiteral("title_alpha DESC");
    case SortType::artistAsc:
        return QStringLiteral("artist_alpha ASC");
    case SortType::artistDesc:
        return QStringLiteral("artist_alpha DESC");
    case SortType::random:
        return QStringLiteral("random()");
    // Compares only the year column, so albums of the same year tie and a later entry in the list
    // decides between them.
    case SortType::publishTimeAsc:
        return QStringLiteral("year ASC");
    case SortType::publishTimeDesc:
        return QStringLiteral("year DESC");
    case SortType::ratingDesc:
        return QStringLiteral("rating DESC");
    case SortType::idAsc:
        return QStringLiteral("_id ASC");
    case SortType::idDesc:
        return QStringLiteral("_id DESC");
    // Still yields a term, so in a joined list creation time takes that position and outranks the
    // entries after it.
    default:
        return kNewestFirst;
    }
}

QString songOrderBy(const QList<SortType>& sorts)
{
    if (sorts.isEmpty())
        return kNewestFirst;
    // Tested before the loop so that random wins at any position: nameAsc, random gives just
    // "random()".
    if (sorts.contains(SortType::random))
        return QStringLiteral("random()");
    QStringList orders;
    for (SortType sort : sorts)
        orders << songOrderClause(sort);
    return orders.join(QStringLiteral(", "));
}

QString albumOrderBy(const QList<SortType>& sorts)
{
    if (sorts.isEmpty())
        return kNewestFirst;
    // Random is an ordinary key here: nameAsc, random gives "title_alpha ASC, random()", shuffling
    // only albums with equal title_alpha.
    QStringList orders;
    for (SortType sort : sorts)
        orders << albumSortOrder(sort);
    return orders.join(QStringLiteral(", "));
}

} // namespace vantelo
