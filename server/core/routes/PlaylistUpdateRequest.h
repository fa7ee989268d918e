#pragma once

#include "core/settings/SettingsJson.h"

#include <QStringList>
#include <optional>

namespace vantelo {

// The input of the playlist create/edit dialog (route "playlistsEdit",
// path "playlists/edit"), passed as the route's extra value in map form.
struct PlaylistUpdateRequest {
    std::optional<QString> playlistId;
    std::optional<QString> playlistName;
    std::optional<bool> isPublic;
    std::optional<QString> comment;
    std::optional<QStringList> songIds;

    // {"playlistId", "playlistName", "isPublic", "comment", "songIds"}; none is null.
    Json toMap() const;
    // Each key holds its field's type or nothing; throws SettingsReadError
    // on a value of another type (a non-text song id included).
    static PlaylistUpdateRequest fromMap(const Json& map);
    bool operator==(const PlaylistUpdateRequest&) const = default;
};

// The route's record: every field none without an extra value, else read
// from the map (which must be a map).
PlaylistUpdateRequest playlistUpdateRequestFromExtra(const std::optional<Json>& extra);

} // namespace vantelo
