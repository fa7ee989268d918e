#pragma once

#include "server/records/RecordJson.h"

namespace vantelo {

class ServerConfig;

// The secret parts of a server's credentials (passwords, tokens, cookies,
// session ids), kept in the secret store under the server's id rather than in
// the settings file.

// The secret store key of a server's secrets.
QString serverSecretKey(const QString& serverId);
// The secret store key of a Plex record's resource tokens.
QString plexResourceSecretKey(const QString& serverId);

// The secrets of every user of the record, by user name; an empty object when
// the record holds none.
Json serverSecretsOf(const ServerConfig& config);
// Fills the record's missing secrets from `secrets` (as serverSecretsOf
// writes them); secrets the record already holds win.
void applyServerSecrets(ServerConfig& config, const Json& secrets);
// The access tokens of the record's Plex resources, by client identifier; an
// empty object when it holds none.
Json plexResourceSecretsOf(const ServerConfig& config);
// Fills the resources' missing tokens from `secrets` (as
// plexResourceSecretsOf writes them); tokens the record holds win.
void applyPlexResourceSecrets(ServerConfig& config, const Json& secrets);
// A written server record (serverConfigToJson) with its secrets blanked:
// passwords, the Navidrome and Audio Station token texts and the Plex
// resources' access tokens become "", the optional texts null. Every other
// field keeps its form.
Json withoutServerSecrets(Json serverJson);

} // namespace vantelo
