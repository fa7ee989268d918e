/*
 * Scores how closely a text matches a search keyword, and sorts a search result's songs, albums
 * and artists in place by that score through the header's rankByMatch.
 */
#include "library/search/SearchRanking.h"

#include <cstdlib>

namespace vantelo {

namespace {

constexpr int kNoMatch = 99999;

} // namespace

int searchMatchScore(const QString& name, const QString& keyword)
{
    if (name.isEmpty() || !name.contains(keyword, Qt::CaseSensitive))
        return kNoMatch;
    // The name contains the keyword here, so this counts its extra characters: "Blue Train" scores
    // 6 for "Blue", an exact match 0.
    return static_cast<int>(std::abs(name.size() - keyword.size()));
}

SearchResult& rankSearchResults(const QString& keyword, SearchResult& result)
{
    rankByMatch(result.songs, keyword, [](const Song& song) { return song.title; });
    rankByMatch(result.albums, keyword, [](const Album& album) { return album.title; });
    rankByMatch(result.artists, keyword, [](const Artist& artist) { return artist.name; });
    return result;
}

} // namespace vantelo
