/*
 * Splits a server record into a secret part and a part without secrets, and joins them again.
 * serverSecretsOf collects the secrets by user name, withoutServerSecrets blanks the same fields
 * in the record's JSON, and applyServerSecrets puts the collected values back into a loaded
 * record. The three must cover the same credential fields: one that is blanked but not collected
 * would be lost. Empty values count as absent throughout.
 */
#include "server/records/ServerSecrets.h"

#include "server/records/ServerConfig.h"

namespace vantelo {

namespace {

void putText(Json& object, const char* key, const QString& value)
{
    // An empty value leaves no key behind, which lets the callers drop a whole object when nothing
    // was put into it.
    if (!value.isEmpty())
        object[key] = jsonOf(value);
}

void putText(Json& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        putText(object, key, *value);
}

// `target` takes the secret when it has none of its own.
void takeText(const Json& secrets, const char* key, QString& target)
{
    const auto it = secrets.find(key);
    // A value already in the record wins over the stored secret. A missing key or one that is not
    // a text leaves the target as it is.
    if (target.isEmpty() && it != secrets.end() && it->is_string())
        target = qstringOf(*it);
}

void takeText(const Json& secrets, const char* key, std::optional<QString>& target)
{
    // Works on a plain copy so that the rule above applies to optionals too: nullopt and an empty
    // text both count as having no value, and nullopt stays nullopt when no secret is found.
    QString value = target.value_or(QString());
    takeText(secrets, key, value);
    if (!value.isEmpty())
        target = value;
}

// Yields an empty object when the key is missing or holds something else, so callers can look up
// keys in the result without checking it first.
Json object(const Json& parent, const char* key)
{
    const auto it = parent.find(key);
    return it != parent.end() && it->is_object() ? *it : Json::object();
}

} // namespace

QString serverSecretKey(const QString& serverId) { return QStringLiteral("server/") + serverId; }

// A user with password "p" and no tokens gives {"name": {"password": "p"}}; a user without secrets
// gets no entry, and a server without secrets gives an empty object.
Json serverSecretsOf(const ServerConfig& config)
{
    Json all = Json::object();
    for (const ServerCredentials& credentials : config.credentials()) {
        Json secrets = Json::object();
        putText(secrets, "password", credentials.password);
        putText(secrets, "otpCode", credentials.otpCode);
        putText(secrets, "token", credentials.token);
        putText(secrets, "cookies", credentials.cookies);
        // The nested object uses the record's own key names, so applyServerSecrets can find each
        // part under the same path.
        if (const auto& token = credentials.navidromeToken) {
            Json navidrome = Json::object();
            putText(navidrome, "token", token->token);
            putText(navidrome, "subsonicToken", token->subsonicToken);
            putText(navidrome, "subsonicSalt", token->subsonicSalt);
            if (!navidrome.empty())
                secrets["navidromeToken"] = std::move(navidrome);
        }
        if (const auto& token = credentials.audioStationToken) {
            Json station = Json::object();
            putText(station, "sid", token->sid);
            putText(station, "did", token->did);
            if (!station.empty())
                secrets["audioStationToken"] = std::move(station);
        }
        if (!secrets.empty())
            all[credentials.username.toStdString()] = std::move(secrets);
    }
    return all;
}

// Fills gaps in the credentials the record already has. User names found just in the secrets are
// ignored, so no user is added here.
void applyServerSecrets(ServerConfig& config, const Json& all)
{
    if (!all.is_object())
        return;
    for (ServerCredentials& credentials : config.credentials()) {
        const Json secrets = object(all, credentials.username.toStdString().c_str());
        if (secrets.empty())
            continue;
        takeText(secrets, "password", credentials.password);
        takeText(secrets, "otpCode", credentials.otpCode);
        takeText(secrets, "token", credentials.token);
        takeText(secrets, "cookies", credentials.cookies);
        // The secrets fill an existing token object and do not create one. This is why
        // withoutServerSecrets blanks the texts inside the object instead of removing it: the
        // remaining shell marks that the user has such a token.
        if (auto& token = credentials.navidromeToken) {
            const Json navidrome = object(secrets, "navidromeToken");
            takeText(navidrome, "token", token->token);
            takeText(navidrome, "subsonicToken", token->subsonicToken);
            takeText(navidrome, "subsonicSalt", token->subsonicSalt);
        }
        if (auto& token = credentials.audioStationToken) {
            const Json station = object(secrets, "audioStationToken");
            takeText(station, "sid", token->sid);
            takeText(station, "did", token->did);
        }
    }
}

// Takes the JSON by value and edits that copy, so the caller's object keeps its secrets unless it
// was moved in.
Json withoutServerSecrets(Json serverJson)
{
    // A Plex resource's own token: the client speaks to every server with the
    // account token, so this one is never needed again and never written.
    if (auto resources = serverJson.find("plexResources"); resources != serverJson.end() && resources->is_array()) {
        for (Json& resource : *resources) {
            if (resource.is_object() && resource.contains("accessToken"))
                resource["accessToken"] = "";
        }
    }
    auto credentials = serverJson.find("credentials");
    if (credentials == serverJson.end() || !credentials->is_array())
        return serverJson;
    for (Json& entry : *credentials) {
        // The password becomes an empty text and the optional fields become null, matching how
        // serverCredentialsToJson writes them when unset. The user name stays, since it is the key
        // under which the secrets are found again.
        entry["password"] = "";
        entry["otpCode"] = nullptr;
        entry["token"] = nullptr;
        entry["cookies"] = nullptr;
        if (auto navidrome = entry.find("navidromeToken"); navidrome != entry.end() && navidrome->is_object()) {
            (*navidrome)["token"] = "";
            (*navidrome)["subsonicToken"] = "";
            (*navidrome)["subsonicSalt"] = "";
        }
        if (auto station = entry.find("audioStationToken"); station != entry.end() && station->is_object()) {
            (*station)["sid"] = "";
            (*station)["did"] = nullptr;
        }
    }
    return serverJson;
}

} // namespace vantelo
