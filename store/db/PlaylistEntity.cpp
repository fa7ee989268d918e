/*
 * Copies a playlist into its stored form and sets the row key; syncId and localOrder are left
 * without a value.
 */
#include "store/db/PlaylistEntity.h"

#include "model/records/RowId.h"

namespace vantelo {

PlaylistEntity buildPlaylistEntity(const Playlist& playlist, const std::optional<QString>& rowId)
{
    PlaylistEntity entity;
    static_cast<Playlist&>(entity) = playlist;
    entity.rowId = rowId ? *rowId : rowIdFor(playlist.type, playlist.serverId, playlist.itemId);
    return entity;
}

} // namespace vantelo
