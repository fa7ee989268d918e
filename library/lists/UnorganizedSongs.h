#pragma once

#include "model/records/Song.h"

#include <QList>
#include <optional>

namespace vantelo {

// The folder depth of a server path: the pieces it splits into at "/" once
// every "\" reads as "/", empty pieces included ("/a/x.flac" is 3). None for
// an absent or blank path.
std::optional<qsizetype> pathDepth(const std::optional<QString>& path);

// The songs whose files lie at a folder depth other than the most common
// one(s) of the list: nothing below 10 songs (path-less songs count), nothing
// when fewer than two depths occur. Depth groups in the order first seen,
// songs in list order; path-less songs are never listed.
QList<SongEntity> findUnorganizedSongs(const QList<SongEntity>& songs);

} // namespace vantelo
