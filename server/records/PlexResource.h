#pragma once

#include "server/records/RecordJson.h"
#include "server/records/PlexConnection.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vantelo {

// One server resource of a Plex account.
struct PlexResource {
    QString accessToken;
    bool relay = false;
    bool owned = false;
    QString clientIdentifier;
    QString name;
    QString sourceTitle;
    QString provides;
    QDateTime createdAt;
    QString device;
    QString product;
    QString productVersion;
    QString platform;
    QString platformVersion;
    bool httpsRequired = false;
    QDateTime lastSeenAt;
    QString ownerId;
    bool home = false;
    bool presence = false;
    bool dnsRebindingProtection = false;
    bool natLoopbackSupported = false;
    bool publicAddressMatches = false;
    QList<PlexConnection> connections;

    friend bool operator==(const PlexResource&, const PlexResource&) = default;
};

Json plexResourceToJson(const PlexResource& resource);
// Every key is required except "connections", which gives an empty list when missing.
PlexResource plexResourceFromJson(const Json& json);

} // namespace vantelo
