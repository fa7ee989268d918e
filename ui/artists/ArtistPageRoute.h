#pragma once

#include "model/records/Artist.h"

namespace vantelo {

class AppRouter;

// Opens the page of `artist`: route "artistInfo", the record itself as the
// route's extra object, the way every artist grid and list opens it.
void openArtistPage(AppRouter& router, const ArtistEntity& artist);

} // namespace vantelo
