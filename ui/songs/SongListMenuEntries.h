#pragma once

#include "core/settings/SortType.h"
#include "library/lists/SongListRules.h"

#include <QList>
#include <QString>

namespace vantelo {

// What an entry of a song list page's "More" menu does.
enum class SongListMenuAction {
    favorite,       // star or unstar the page's album
    downloadAll,
    sort,
    suggestionSize, // the daily recommendation's size
    rename,         // edit the playlist
    importPlaylist,
    exportPlaylist,
    deletePlaylist,
    deleteFiles,    // the downloaded files of the list
};

struct SongListMenuEntry {
    SongListMenuAction action;
    bool enabled = true;
    bool destructive = false;
    bool operator==(const SongListMenuEntry&) const = default;
};

// The "More" menu of a list, in order.
QList<SongListMenuEntry> songListMenuEntries(const SongListRuleInput& rules);
// The entry's text; the favourite entry names what a tap does (`itemStarred`:
// the page's album is a favourite).
QString songListMenuTitle(SongListMenuAction action, bool itemStarred);

// The sources whose head row refreshes the list when tapped.
bool refreshesFromMenuHead(const QString& source);

struct SortOption {
    QString label;
    SortType type;
    bool operator==(const SortOption&) const = default;
};

// The orders a list offers, in order: added time (a playlist's own order),
// star time for favourites on servers that keep it, track, title, and album
// and artist except on an album's page.
QList<SortOption> songSortOptions(const SongListRuleInput& rules);

// The daily recommendation sizes offered.
QList<int> recommendationQuantities();
// "50" in English, "50 首" in Chinese.
QString recommendationQuantityLabel(int quantity);

} // namespace vantelo
