#pragma once

#include "server/records/RecordJson.h"

#include <QString>
#include <optional>

namespace vantelo {

// The Audio Station session: the session id and the device token that lets a
// two-step login skip the one-time code.
struct AudioStationToken {
    QString sid;
    std::optional<QString> did;

    friend bool operator==(const AudioStationToken&, const AudioStationToken&) = default;
};

Json audioStationTokenToJson(const AudioStationToken& token);
// "sid" a required text; "did" absent or a text.
AudioStationToken audioStationTokenFromJson(const Json& json);

} // namespace vantelo
