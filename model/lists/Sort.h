#pragma once

#include "model/server/MusicServerType.h"

#include <QList>
#include <QPair>
#include <QString>

namespace vantelo {

// Server-neutral sort fields. Index 10 is deliberately unused: it belonged to
// a field no longer offered, and the indices around it stay put.
enum class Sort {
    random = 0,
    recentAdd = 1,
    productionYear = 2,
    recentPlay = 3,
    oftenPlay = 4,
    title = 5,
    album = 6,
    artist = 7,
    rating = 8,
    starTime = 9,
    id = 11,
    trackNumber = 12,
};

enum class ListSortOrder { asc = 0, desc = 1 };

// One requested order.
struct SortCriterion {
    Sort sort = Sort::recentAdd;
    bool descending = false;

    friend bool operator==(const SortCriterion&, const SortCriterion&) = default;
};

// "Sort." / "ListSortOrder." followed by the value's name.
QString toString(Sort sort);
QString toString(ListSortOrder order);

// The criteria list operations use when the caller gives none: recentAdd, descending.
QList<SortCriterion> defaultSortCriteria();

// The server's sort field text for `sort`.
QString sortKeyFor(Sort sort, MusicServerType kind);
// The server's order word; Subsonic requests send none (empty text).
QString sortOrderText(ListSortOrder order, MusicServerType kind);
QString sortOrderFor(const SortCriterion& criterion, MusicServerType kind);

// Which listing the sort parameters are for: the Emby and Jellyfin album
// listings add ",SortName"; their song listings drop the parameters when the
// criteria hold album ascending.
enum class SortListing { songs, albums, other };

// The request parameters a client of `kind` sends for `criteria` (the default
// criteria when empty), in sending order:
//   subsonic "type"; navidrome "_sort", "_order"; emby/jellyfin "SortBy",
//   "SortOrder"; audioStation "sort_by", "sort_direction"; plex "sort".
QList<QPair<QString, QString>> sortParameters(MusicServerType kind, const QList<SortCriterion>& criteria,
                                              SortListing listing = SortListing::other);

// Whether any criterion sorts by `random` (the Audio Station song listing then
// reads from a random position).
bool sortsRandomly(const QList<SortCriterion>& criteria);

} // namespace vantelo
