#pragma once

#include "model/records/Artist.h"
#include "store/db/RowEncoding.h"

namespace vantelo {

// The artist row ("_id" = the artist's row key), dates as ISO 8601 text, then
// the case-folded search copy of the name.
RowValues artistToRow(const ArtistEntity& artist);
// Throws RowTypeError for a missing or mistyped required column.
ArtistEntity artistFromRow(const RowReader& row);

} // namespace vantelo
