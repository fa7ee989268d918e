#pragma once

#include "model/lists/SearchResult.h"

#include <QList>
#include <algorithm>
#include <utility>
#include <vector>

namespace vantelo {

// How close a name is to a keyword: 99999 when the name is empty or does not
// contain the keyword (case-sensitive), else the difference of their lengths.
int searchMatchScore(const QString& name, const QString& keyword);

// Sorts `items` closest to the keyword first by the text `name` gives of
// each; every item's score is computed once, not at every comparison.
template<typename Item, typename Name>
void rankByMatch(QList<Item>& items, const QString& keyword, Name name)
{
    std::vector<std::pair<int, qsizetype>> keys;
    keys.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.emplace_back(searchMatchScore(name(items[i]), keyword), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Item> ranked;
    ranked.reserve(items.size());
    for (const auto& key : keys)
        ranked.append(std::move(items[key.second]));
    items = std::move(ranked);
}

// Sorts songs and albums by their titles' scores and artists by their names',
// closest first (equal scores in no particular order).
SearchResult& rankSearchResults(const QString& keyword, SearchResult& result);

} // namespace vantelo
