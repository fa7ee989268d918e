#pragma once

#include "server/records/RecordJson.h"

#include <QString>

namespace vantelo {

// One way to reach a Plex server resource.
struct PlexConnection {
    QString protocol;
    QString address;
    qint64 port = 0;
    QString uri;
    bool local = false;
    bool relay = false;
    bool ipv6 = false;

    // "http://" + address + ":" + port; derived, never stored.
    QString httpUrl() const;

    friend bool operator==(const PlexConnection&, const PlexConnection&) = default;
};

Json plexConnectionToJson(const PlexConnection& connection);
// Every key is required.
PlexConnection plexConnectionFromJson(const Json& json);

} // namespace vantelo
