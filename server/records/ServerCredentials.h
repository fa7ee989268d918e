#pragma once

#include "server/records/AudioStationToken.h"
#include "server/records/RecordJson.h"
#include "server/records/NavidromeToken.h"

#include <QString>
#include <optional>

namespace vantelo {

class ServerConfig;

// Login data of one user of a server.
class ServerCredentials {
public:
    QString username;
    QString password;
    // Subsonic only: send the password form instead of token and salt. Set
    // when the server refuses the token form and stored with the record, so
    // later runs (offline ones too) address the server in the form it takes.
    // A plain flag, not a secret.
    bool useLegacyAuth = false;
    std::optional<QString> qcId;    // QuickConnect id (Audio Station)
    std::optional<QString> otpCode; // one-time code of a two-step login
    std::optional<QString> userId;
    std::optional<QString> token;   // session or access token
    std::optional<QString> cookies; // Audio Station session cookies
    std::optional<AudioStationToken> audioStationToken;
    std::optional<NavidromeToken> navidromeToken;
    std::optional<QString> avatar;

    // The server record these credentials belong to; set once when the record
    // is built (a copy keeps it, so a copy cannot join another record).
    const ServerConfig* server() const { return m_server; }
    // Throws std::logic_error when already bound to another record.
    void bindTo(const ServerConfig* server);

private:
    const ServerConfig* m_server = nullptr;
};

Json serverCredentialsToJson(const ServerCredentials& credentials);
// "username" and "password" missing give the empty text; the rest are optional.
ServerCredentials serverCredentialsFromJson(const Json& json);

} // namespace vantelo
