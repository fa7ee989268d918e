#pragma once

#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Song.h"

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
