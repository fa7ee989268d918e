#pragma once

#include "server/records/RecordJson.h"

#include <QDateTime>
#include <QString>

namespace vantelo {

// One library section of a server (Emby, Jellyfin, Plex).
struct MSSection {
    QString key;
    QString type;
    QString title;
    bool refreshing = false;
    QDateTime scannedAt;

    friend bool operator==(const MSSection&, const MSSection&) = default;
};

Json msSectionToJson(const MSSection& section);
// All five keys are required; "scannedAt" in milliseconds since 1970.
MSSection msSectionFromJson(const Json& json);

} // namespace vantelo
