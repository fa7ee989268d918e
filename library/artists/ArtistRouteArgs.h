#pragma once

#include "model/records/Artist.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace vantelo {

// An artist as the query of a tool page that works on its songs
// ("duplicate_detection", "unorganized_detail"), in the artist row's column
// names: "_id", "server_type", "server_id", "section_id", "item_id", "name",
// "biography", "album_count", "song_count", "play_count", "rating", "size",
// "artist_image_url", "index_type", "play_date", "starred". Missing texts and
// dates are empty; a missing count, rating or size has no value.
using RouteArgs = QList<std::pair<QString, std::optional<QString>>>;
RouteArgs artistRouteArgs(const ArtistEntity& artist);

// The tools of one artist's songs, each a page of its own.
enum class ArtistTool { duplicates, unorganized };

// The location that opens `tool` for `artist`: each value fully encoded, so
// any text ("&", "#", "%", "+") reads back as written; a key without a value
// goes without "=".
QString artistToolLocation(const ArtistEntity& artist, ArtistTool tool);

} // namespace vantelo
