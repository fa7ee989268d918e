#pragma once

#include <QStringList>

namespace vantelo {

// The indexes of the album grid: one per album order of a server section
// (creation time, title, artist, year), each holding after its sort column
// the columns the grid's filters test (stars, favourite, decade, song count),
// so that a page is one walk of an index, not a sort of every album.
QStringList albumListIndexStatements();
// One more index per album order, led by the sort column: a page that goes
// on inside a run of equal sort values (albums without an artist or a year,
// one artist's many albums) reads that run in rowid order from it, where the
// indexes above would sort the whole run again for every page.
QStringList albumTieIndexStatements();

} // namespace vantelo
