#pragma once

#include "core/settings/SortType.h"
#include "library/lists/SongListRules.h"
#include "model/lists/ListFilter.h"
#include "ui/widgets/FilterSheets.h"

#include <QList>
#include <optional>

namespace vantelo {

// What the album page's toolbar and menus depend on: the server in use (its
// kind and whether it is read directly) and whether the page shows a genre.
struct AlbumPageInput {
    SongListRuleInput server;
    bool genre = false;
};

// The search box: not for a genre; in direct mode not on Subsonic.
bool albumSearchShown(const AlbumPageInput& input);
// The filter button: not for a genre; in direct mode not on Subsonic nor Audio Station.
bool albumFilterShown(const AlbumPageInput& input);
// The decade chooser: from the local copy, or directly from Emby or Jellyfin.
bool albumDecadeFilterEnabled(const AlbumPageInput& input);

enum class AlbumFilterEntry { starred, rating, decade, albumType, clear };

struct AlbumFilterEntryState {
    AlbumFilterEntry entry;
    bool enabled = false;
    bool operator==(const AlbumFilterEntryState&) const = default;
};

// The filter menu in order: no "Starred" on Audio Station, the rating entry
// only on Subsonic, Navidrome and Plex; the active choice and what the
// server's query cannot do are disabled.
QList<AlbumFilterEntryState> albumFilterEntries(const AlbumPageInput& input, const std::optional<ListFilter>& active);

// The album-type chooser: "Live" always, the song-count kinds only where the
// kind's album query counts songs (Subsonic, Navidrome, Jellyfin).
QList<FilterSheetOption> albumTypeSheetOptions(const AlbumPageInput& input);

// Every order, except the five a Subsonic server read directly cannot sort by.
QList<SortType> supportedAlbumSortTypes(const AlbumPageInput& input);

// One entry of the sort menu, in the menu's order (add time, album name,
// artist, release date; each ascending then descending). The order in force
// and the unsupported ones are disabled.
struct AlbumSortEntry {
    SortType type;
    bool enabled = false;
    bool operator==(const AlbumSortEntry&) const = default;
};
QList<AlbumSortEntry> albumSortEntries(const AlbumPageInput& input, SortType current);
// The entry's label ("Sort by Album Name Descending").
QString albumSortLabel(SortType type);

} // namespace vantelo
