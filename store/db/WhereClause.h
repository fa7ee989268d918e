#pragma once

#include "model/lists/ListFilter.h"
#include "model/lists/RatingScale.h"
#include "model/server/MusicServerType.h"

#include <QVariantList>
#include <optional>

namespace vantelo {

// A condition text with its "?" placeholders and their values in text order.
struct WhereClause {
    QString text;
    QVariantList arguments;
    // The condition names its rows through a rowid list: the table is best
    // read by rowid rather than walked through an index of the whole section.
    bool readsByRowId = false;

    bool operator==(const WhereClause&) const = default;
};

// The conditions of a filter list for the song query (alias "a"), the album
// table and the artist table, joined with " AND " in filter order; none when
// no filter of the list applies to the table. Keywords match the case-folded
// search columns, so case differences outside ASCII match too.
std::optional<WhereClause> songWhereClause(const ListFilters& filters, MusicServerType currentServerType);
// The same conditions, but each keyword looks up the songs in the song
// search index first (SongSearchIndex.h): the same
// rows, read without reading every song.
std::optional<WhereClause> indexedSongWhereClause(const ListFilters& filters, MusicServerType currentServerType);
std::optional<WhereClause> albumWhereClause(const ListFilters& filters, MusicServerType currentServerType);
std::optional<WhereClause> artistFilterWhere(const ListFilters& filters, MusicServerType currentServerType);

} // namespace vantelo
