#pragma once

#include "server/records/RecordJson.h"
#include "server/records/ScanStatus.h"

#include <QString>
#include <optional>

namespace vantelo {

// The last known status of a server.
struct MusicServerInfo {
    std::optional<QString> status;        // the reply status
    std::optional<QString> type;          // the server software's name
    std::optional<QString> serverVersion; // the server software's version
    std::optional<QString> version;       // the protocol version
    std::optional<ScanStatus> scanStatus;

    friend bool operator==(const MusicServerInfo&, const MusicServerInfo&) = default;
};

Json musicServerInfoToJson(const MusicServerInfo& info);
MusicServerInfo musicServerInfoFromJson(const Json& json);

} // namespace vantelo
