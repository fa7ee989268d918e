#pragma once

#include "server/records/RecordJson.h"

#include <QString>

namespace vantelo {

// The reply of the Navidrome native login, kept in the user's credentials.
struct NavidromeToken {
    QString id; // also sent as "x-nd-client-unique-id"
    bool isAdmin = false;
    QString name;
    QString subsonicSalt;
    QString subsonicToken;
    QString token; // sent as "Bearer " + token
    QString username;

    friend bool operator==(const NavidromeToken&, const NavidromeToken&) = default;
};

Json navidromeTokenToJson(const NavidromeToken& token);
// All seven keys are required; "isAdmin" a bool, the others texts. Serves the
// login reply and the stored credentials alike.
NavidromeToken navidromeTokenFromJson(const Json& json);

} // namespace vantelo
