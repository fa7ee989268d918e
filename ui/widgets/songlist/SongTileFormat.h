#pragma once

#include "model/records/Song.h"

namespace vantelo {

// The texts of a song row, computed once per row in C++ so the delegate only binds them.

// A song with a size or a duration; the others are drawn in orange as "Unknown Duration".
bool songKnown(const Song& song);
// The number column: the track number in an album (1 when absent), else the list's own number.
QString songTileLeadingText(const Song& song, const QString& indexText, bool albumMode);
// The format chip: the (cached file's) suffix, the bit rate as "320K" unless
// hidden or unknown (0); "Unknown Duration" for a song that is not known.
QString songFormatChip(const SongEntity& song, bool hideBitRate);
// The artists joined with "/" and the album, joined by " - "; a blank part is left out.
QString songTileSubtitle(const Song& song);

} // namespace vantelo
