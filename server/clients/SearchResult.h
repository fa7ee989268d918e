#pragma once

#include "server/models/Album.h"
#include "server/models/Artist.h"
#include "server/models/Song.h"

#include <QList>

namespace vantelo {

// What one keyword found on a server.
struct SearchResult {
    QList<Song> songs;
    QList<Album> albums;
    QList<Artist> artists;

    bool operator==(const SearchResult&) const = default;
};

} // namespace vantelo
