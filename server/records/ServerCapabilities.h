#pragma once

#include "model/server/MusicServerType.h"

#include <optional>

namespace vantelo {

// What the song menus may offer for the connected server's kind; no server
// offers nothing. Ratings are kept on each kind's own scale: the factor turns
// stars (0 to 5) into it.
bool serverSupportsMarkPlayed(std::optional<MusicServerType> server);
bool serverSupportsRating(std::optional<MusicServerType> server);
double ratingScaleFactor(std::optional<MusicServerType> server);

} // namespace vantelo
