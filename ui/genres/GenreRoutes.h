#pragma once

#include "model/records/Genre.h"
#include "model/server/MusicServerType.h"

#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace vantelo {

class AppRouter;

// A genre as a route's extra object: "id", "name", "sectionId",
// "serverType", "songCount", "albumCount". The album list reads the genre it
// shows from "id" and "name".
QVariantMap genreRouteExtra(const Genre& genre);
// Back from a route's extra object (a map, or a script value holding one);
// none for anything else or a map without "id".
std::optional<Genre> genreFromRouteExtra(const QVariant& extra);

// The page a genre opens on: its detail page ("genresDetail") where the
// server can list a genre's artists and albums (Subsonic, Navidrome, Emby,
// Audio Station), else the album list of the genre ("albums").
QString genreRouteName(MusicServerType kind);
bool openGenre(AppRouter& router, MusicServerType kind, const Genre& genre);

} // namespace vantelo
