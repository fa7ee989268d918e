#pragma once

#include "model/lists/SearchResult.h"

namespace vantelo {

// How close a name is to a keyword: 99999 when the name is empty or does not
// contain the keyword (case-sensitive), else the difference of their lengths.
int searchMatchScore(const QString& name, const QString& keyword);

// Sorts songs and albums by their titles' scores and artists by their names',
// closest first (equal scores in no particular order).
SearchResult& rankSearchResults(const QString& keyword, SearchResult& result);

} // namespace vantelo
