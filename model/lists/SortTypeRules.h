#pragma once

#include "core/settings/SortType.h"
#include "model/lists/Sort.h"

#include <functional>

namespace vantelo {

// The ORDER BY text of song queries against the local song table (alias "a"),
// for example "create_time DESC". A fixed text per sort type: never user input.
QString songOrderClause(SortType type);

// The criterion sent to a server for this order (random sorts ascending).
SortCriterion serverSortOf(SortType type);
// The criteria of a sort list, in its order.
QList<SortCriterion> serverSortsOf(const QList<SortType>& sorts);

struct Song;

// "Comes before" for songs sorted in memory (the songs of this device): added
// time (a song without one counts as now), title, artists joined with "/" or
// album, each ascending or descending; every other order sorts by added time,
// newest first. Texts compare by code unit, without case folding or collation.
std::function<bool(const Song&, const Song&)> compareSongsBySortType(SortType type);

} // namespace vantelo
