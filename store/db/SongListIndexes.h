#pragma once

#include "model/lists/ListFilter.h"

#include <QStringList>
#include <optional>

namespace vantelo {

// The indexes of the song list pages: one per sort of a server section's
// songs, each holding after its sort columns the columns the list filters
// test, so that a filtered page is read from the index alone; and one for the
// count of the stars and duration filters, which reads only the matching
// entries.
QStringList songListIndexStatements();

// The star-date index made again: until then it held its sort column twice
// (schema step 35).
QStringList songStarredIndexStatements();

// The index of a server's songs by creation time, whatever their section:
// the title search of a whole server walks it newest first.
QStringList songServerTimeIndexStatements();
QString songServerTimeIndex();

// The list index whose sort columns begin with `column` ("title_alpha"), to
// walk a section's songs in that order; none when no index sorts by it.
std::optional<QString> songListIndexSortedBy(const QString& column);

// True when the filters name the section and test only columns the list
// indexes hold: walking a sort index then reads no row it skips. A filter on another column (an album, an artist) is better
// served by that column's own index.
bool songListIndexesCover(const ListFilters& filters);

} // namespace vantelo
