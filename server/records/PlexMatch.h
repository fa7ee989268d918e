#pragma once

#include <QString>

namespace vantelo {

// One candidate of a Plex metadata-matches reply.
struct PlexMatch {
    QString guid;
    QString name;
    qint64 score = 0;

    bool operator==(const PlexMatch&) const = default;
};

// One metadata agent of a Plex server.
struct PlexMetadataAgent {
    QString identifier;
    QString name;

    bool operator==(const PlexMetadataAgent&) const = default;
};

} // namespace vantelo
