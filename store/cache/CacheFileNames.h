#pragma once

#include <QString>

namespace vantelo {

// Whether a file name is one the caches gave: cached songs and covers are
// named after a server kind ("subsonic_…", "plex_…"), their side files too.
// Trims and clean-ups delete only such files, never foreign files that share
// a folder the user chose.
bool isCacheNamedFile(const QString& fileName);

} // namespace vantelo
