#include "library/search/SearchRanking.h"

#include <algorithm>

namespace vantelo {

namespace {

constexpr int kNoMatch = 99999;

template<typename Item, typename Name>
void sortByScore(QList<Item>& items, const QString& keyword, Name name)
{
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        return searchMatchScore(name(a), keyword) < searchMatchScore(name(b), keyword);
    });
}

} // namespace

int searchMatchScore(const QString& name, const QString& keyword)
{
    if (name.isEmpty() || !name.contains(keyword, Qt::CaseSensitive))
        return kNoMatch;
    return static_cast<int>(std::abs(name.size() - keyword.size()));
}

SearchResult& rankSearchResults(const QString& keyword, SearchResult& result)
{
    sortByScore(result.songs, keyword, [](const Song& song) { return song.title; });
    sortByScore(result.albums, keyword, [](const Album& album) { return album.title; });
    sortByScore(result.artists, keyword, [](const Artist& artist) { return artist.name; });
    return result;
}

} // namespace vantelo
