#pragma once

#include <QString>
#include <QStringList>

namespace vantelo {

// The indexes that find songs by one id of their artist or album artist lists
// ("/id1/id2/"): one-id lists by equality, case folded for ASCII as like
// does, and the few lists of several ids through a partial index.
QStringList songArtistIndexStatements();

// True for a song with several artist or album artist ids; the partial
// index's own condition, which a query names word for word to use it.
QString severalArtistIdsCondition();

} // namespace vantelo
