/*
 * Carries the playlist dialog's input through a route as a map, where any field may be unset. Both
 * directions must name the same five keys: one left out on either side loses its field without an
 * error.
 */
#include "server/core/routes/PlaylistUpdateRequest.h"

namespace vantelo {

Json PlaylistUpdateRequest::toMap() const
{
    return Json{{"playlistId", jsonOf(playlistId)},
                {"playlistName", jsonOf(playlistName)},
                {"isPublic", jsonOf(isPublic)},
                {"comment", jsonOf(comment)},
                {"songIds", jsonOf(songIds)}};
}

PlaylistUpdateRequest PlaylistUpdateRequest::fromMap(const Json& map)
{
    const JsonFields fields(map);
    PlaylistUpdateRequest request;
    // A partial map is accepted: with only "playlistId" in it, the other four fields stay unset.
    request.playlistId = fields.optionalText("playlistId");
    request.playlistName = fields.optionalText("playlistName");
    request.isPublic = fields.optionalBoolean("isPublic");
    request.comment = fields.optionalText("comment");
    request.songIds = fields.optionalTextList("songIds");
    return request;
}

PlaylistUpdateRequest playlistUpdateRequestFromExtra(const std::optional<Json>& extra)
{
    return extra ? PlaylistUpdateRequest::fromMap(*extra) : PlaylistUpdateRequest{};
}

} // namespace vantelo
