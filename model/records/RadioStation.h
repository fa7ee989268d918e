#pragma once

#include "model/records/Song.h"

#include <QString>

namespace vantelo {

// One internet radio station a server keeps.
struct RadioStation {
    QString serverType; // kind name, "navidrome"
    QString serverId;
    QString sectionId = QStringLiteral("default");
    QString id;
    QString name;
    QString homePageUrl;
    QString streamUrl;

    bool operator==(const RadioStation&) const = default;
};

// The station as a song of the play queue: its server, section and id, the
// name as title, type "live-radio" and the stream as the address to play;
// the row id derived from kind, server and id.
SongEntity radioStationSong(const RadioStation& station);

} // namespace vantelo
