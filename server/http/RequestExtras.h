#pragma once

#include "model/server/MusicServerType.h"
#include "server/http/HttpHeaders.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace vantelo {

class SessionRenewal;

// What a server request tells the interceptors about itself: its server kind
// (only that kind's reply check looks at it), the client's re-login (absent
// for requests that must never be renewed, such as logins), and the login
// data and authentication headers it was built with.
struct RequestExtras {
    std::optional<MusicServerType> type;
    std::shared_ptr<SessionRenewal> tokenRefresh;
    // The kind's login body; nothing when the server has no credentials.
    std::optional<nlohmann::ordered_json> credentialData;
    // The kind's authentication headers; nothing when the server has no credentials.
    std::optional<HttpHeaders> credentialHeader;

    bool isOfType(MusicServerType kind) const { return type == kind; }
    // The same extras without the re-login.
    RequestExtras withoutRefresh() const;
};

} // namespace vantelo
