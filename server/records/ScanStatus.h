#pragma once

#include "server/records/RecordJson.h"

#include <QDateTime>
#include <optional>

namespace vantelo {

// The library scan state a server reports.
struct ScanStatus {
    bool scanning = false;
    std::optional<qint64> count;
    qint64 folderCount = 0;
    std::optional<QDateTime> lastScan;

    friend bool operator==(const ScanStatus&, const ScanStatus&) = default;
};

Json scanStatusToJson(const ScanStatus& status);
// "scanning" required; "folderCount" missing gives 0; "lastScan" an ISO text
// (local time) or milliseconds since 1970, anything else gives none.
ScanStatus scanStatusFromJson(const Json& json);

} // namespace vantelo
