#pragma once

#include "core/settings/AudioQuality.h"
#include "server/records/RecordJson.h"

#include <QList>
#include <QString>
#include <optional>

namespace vantelo {

// One access address of a server.
struct HostInfo {
    // Scheme, host, optional port and a trailing "/".
    QString url;
    // True for addresses the user typed; false for addresses the server side
    // supplied (QuickConnect, Plex connections, migrated addresses).
    bool canModify = true;
    // Used directly when the device is on a cellular network.
    bool cellularPreferred = false;
    // Streaming quality on this line; none means the general setting.
    std::optional<AudioQuality> audioQuality;

    // Hosts are the same address when their urls are equal; list searches rely on it.
    friend bool operator==(const HostInfo& a, const HostInfo& b) { return a.url == b.url; }
};

// An address the server side supplied (QuickConnect, Plex connections,
// migrated settings): not modifiable, not cellular-preferred.
HostInfo hostInfoFromUrl(const QString& url);

Json hostInfoToJson(const HostInfo& host);
// "url" required; "canModify" missing gives true; "cellularPreferred" missing
// gives false; "audioQuality" an index 0..5 or none.
HostInfo hostInfoFromJson(const Json& json);

} // namespace vantelo
