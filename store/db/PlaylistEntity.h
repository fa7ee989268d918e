#pragma once

#include "model/records/Playlist.h"

#include <optional>

namespace vantelo {

// The user's own position of a playlist in the playlist list (table local_playlist).
struct LocalPlaylistOrder {
    QString id;  // the playlist's row key
    qint64 orderIndex = 0;

    bool operator==(const LocalPlaylistOrder&) const = default;
};

// The stored form of a playlist (table song_list).
struct PlaylistEntity : Playlist {
    QString rowId;  // "_id": kind, "_", server id, "_", item id unless given
    std::optional<QString> syncId;
    std::optional<LocalPlaylistOrder> localOrder;  // attached from local_playlist

    bool operator==(const PlaylistEntity&) const = default;
};

// The stored form of `playlist` with the given row key or the derived one.
PlaylistEntity buildPlaylistEntity(const Playlist& playlist, const std::optional<QString>& rowId = std::nullopt);

} // namespace vantelo
