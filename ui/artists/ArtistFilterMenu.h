#pragma once

#include "model/lists/ListFilter.h"
#include "model/server/MusicServerType.h"

#include <QList>
#include <QString>
#include <optional>

namespace vantelo {

// The filter control behind the artist search field, by server kind: a
// rating menu (Subsonic, Navidrome, Plex), a favourite toggle (Jellyfin,
// Emby) or nothing (Audio Station).
enum class ArtistFilterControl { none, ratingMenu, favoriteToggle };
ArtistFilterControl artistFilterControlOf(MusicServerType kind);

// The two filters of the artist pages: a number of stars (0 is "Unrated")
// or the favourites, whose value is 5 as the five-star filter's.
ListFilter artistStarsFilter(int stars);
ListFilter artistFavoriteFilter();

// One line of the rating menu: a title line, or an entry that chooses a
// filter or clears it.
struct ArtistFilterEntry {
    QString text;
    QString icon;  // icon name, empty for the title line
    bool isTitle = false;
    bool enabled = true;
    std::optional<ListFilter> choice;  // none: clears the filter (or, on the title line, nothing)
};

// "Starred", "Filter by Rating", "Unrated", "1 Stars" to "5 Stars", "Clear
// Filter", for the filter in force.
QList<ArtistFilterEntry> artistFilterMenu(const std::optional<ListFilter>& current);

// The icon of the filter control for the filter in force.
QString artistFilterIcon(ArtistFilterControl control, const std::optional<ListFilter>& current);

} // namespace vantelo
