#pragma once

#include <QStringList>

namespace vantelo {

// The indexes of the album grid: one per album order of a server section
// (creation time, title, artist, year), each holding after its sort column
// the columns the grid's filters test (stars, favourite, decade, song count),
// so that a page is one walk of an index, not a sort of every album.
QStringList albumListIndexStatements();

} // namespace vantelo
