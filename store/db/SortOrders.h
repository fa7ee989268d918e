#pragma once

#include "model/lists/SortTypeRules.h"

#include <QList>

namespace vantelo {

// The ORDER BY text of the album table for a sort type; types without an album
// order (play time, play count, tracks, stars) give "create_time DESC".
QString albumSortOrder(SortType type);

// The ORDER BY text of a song query: "random()" when the list holds random
// (the other entries are then ignored), else each type's songOrderClause
// joined with ", ". An empty list orders by creation time, newest first.
QString songOrderBy(const QList<SortType>& sorts);
// The album table's ORDER BY text: each type's albumSortOrder joined with ", ";
// an empty list orders by creation time, newest first.
QString albumOrderBy(const QList<SortType>& sorts);

} // namespace vantelo
