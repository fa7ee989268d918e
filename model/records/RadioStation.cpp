/*
 * Turns a radio station into a queue song; homePageUrl is not carried over.
 */
#include "model/records/RadioStation.h"

namespace vantelo {

SongEntity radioStationSong(const RadioStation& station)
{
    Song song;
    song.serverType = station.serverType;
    song.serverId = station.serverId;
    song.sectionId = station.sectionId;
    song.id = station.id;
    song.title = station.name;
    song.type = QStringLiteral("live-radio");
    // Needs serverType, serverId and id set before, as the row id is built from them.
    SongEntity entity = buildSongModel(song);
    entity.streamUrl = station.streamUrl;
    return entity;
}

} // namespace vantelo
