/*
 * Separates the secret parts of a server record from the rest, as JSON for the secret store, and
 * puts them back. One field table drives collecting, restoring and blanking of credentials, so the
 * three agree on what is secret. Plex resource tokens take a path of their own, keyed by client
 * identifier instead of user name. Restoring only fills gaps, so a newer value in the record
 * survives a late read.
 */
#include "server/settings/ServerSecrets.h"

#include "core/secrets/SecretFields.h"
#include "server/records/ServerConfig.h"

namespace vantelo {

namespace {

// A new secret field of the credentials must be added here; otherwise it is neither stored nor
// blanked and stays readable in the settings file. The table is built on first use and shared
// afterwards.
const SecretFields<ServerCredentials>& credentialSecrets()
{
    static const SecretFields<ServerCredentials> fields =
        SecretFields<ServerCredentials>()
            .text("password", &ServerCredentials::password)
            .text("otpCode", &ServerCredentials::otpCode)
            .text("token", &ServerCredentials::token)
            .text("cookies", &ServerCredentials::cookies)
            .part("navidromeToken", &ServerCredentials::navidromeToken,
                  SecretFields<NavidromeToken>()
                      .text("token", &NavidromeToken::token)
                      .text("subsonicToken", &NavidromeToken::subsonicToken)
                      .text("subsonicSalt", &NavidromeToken::subsonicSalt))
            .part("audioStationToken", &ServerCredentials::audioStationToken,
                  SecretFields<AudioStationToken>()
                      .text("sid", &AudioStationToken::sid)
                      .text("did", &AudioStationToken::did));
    return fields;
}

} // namespace

QString serverSecretKey(const QString& serverId) { return QStringLiteral("server/") + serverId; }

// Extends the server's own key, so the two entries never collide for one server: id a1 gives
// server/a1 and server/a1/plexResources.
QString plexResourceSecretKey(const QString& serverId) { return serverSecretKey(serverId) + QStringLiteral("/plexResources"); }

Json serverSecretsOf(const ServerConfig& config)
{
    Json all = Json::object();
    // Users without secrets get no entry, which lets callers test the result with empty(). The
    // user name is the key, so if two credentials share one, the later entry replaces the earlier.
    for (const ServerCredentials& credentials : config.credentials()) {
        Json secrets = credentialSecrets().of(credentials);
        if (!secrets.empty())
            all[credentials.username.toStdString()] = std::move(secrets);
    }
    return all;
}

void applyServerSecrets(ServerConfig& config, const Json& all)
{
    // Anything but an object leaves the record untouched.
    if (!all.is_object())
        return;
    for (ServerCredentials& credentials : config.credentials()) {
        // Matched by the exact user name; a user the store does not know keeps what the record
        // holds.
        if (const auto it = all.find(credentials.username.toStdString()); it != all.end())
            credentialSecrets().restore(credentials, *it);
    }
}

Json plexResourceSecretsOf(const ServerConfig& config)
{
    Json tokens = Json::object();
    if (!config.plexResources)
        return tokens;
    for (const PlexResource& resource : *config.plexResources) {
        // A resource without an identifier has no key to be found under again, and one without a
        // token has nothing to store.
        if (!resource.clientIdentifier.isEmpty() && !resource.accessToken.isEmpty())
            tokens[resource.clientIdentifier.toStdString()] = resource.accessToken.toStdString();
    }
    return tokens;
}

void applyPlexResourceSecrets(ServerConfig& config, const Json& secrets)
{
    if (!secrets.is_object() || !config.plexResources)
        return;
    for (PlexResource& resource : *config.plexResources) {
        const auto it = secrets.find(resource.clientIdentifier.toStdString());
        // The token in the record wins, and a stored value that is not text is ignored, because
        // get<std::string>() would throw on it.
        if (resource.accessToken.isEmpty() && it != secrets.end() && it->is_string())
            resource.accessToken = QString::fromStdString(it->get<std::string>());
    }
}

Json withoutServerSecrets(Json serverJson)
{
    // A Plex resource's own token lives in the secret store (plexResourceSecretsOf).
    if (auto resources = serverJson.find("plexResources"); resources != serverJson.end() && resources->is_array()) {
        // Blanked only where the field exists, so the written form gains no new field.
        for (Json& resource : *resources) {
            if (resource.is_object() && resource.contains("accessToken"))
                resource["accessToken"] = "";
        }
    }
    // Looked up only after the resources are done: a record without a credentials list returns
    // early here, with its resource tokens already blanked.
    auto credentials = serverJson.find("credentials");
    if (credentials == serverJson.end() || !credentials->is_array())
        return serverJson;
    for (Json& entry : *credentials)
        credentialSecrets().blank(entry);
    return serverJson;
}

} // namespace vantelo
