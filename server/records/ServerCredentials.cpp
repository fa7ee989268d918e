/*
 * Binds login data to its server record and turns it into record JSON and back. The binding is a
 * bare pointer that lives in memory alone: the JSON carries no trace of it, so credentials read
 * back are unbound until bindTo is called. The writer and the reader have to agree on key names,
 * since each field is listed by hand in both.
 */
#include "server/records/ServerCredentials.h"

#include <stdexcept>

namespace vantelo {

void ServerCredentials::bindTo(const ServerConfig* server)
{
    // Binding again to the same record passes. Once bound to A, a call with B, or with nullptr,
    // throws and leaves A in place.
    if (m_server && m_server != server)
        throw std::logic_error("credentials already belong to another server record");
    m_server = server;
}

Json serverCredentialsToJson(const ServerCredentials& credentials)
{
    Json json = Json::object();
    json["username"] = jsonOf(credentials.username);
    json["password"] = jsonOf(credentials.password);
    json["qcId"] = jsonOf(credentials.qcId);
    json["userId"] = jsonOf(credentials.userId);
    json["otpCode"] = jsonOf(credentials.otpCode);
    json["token"] = jsonOf(credentials.token);
    json["cookies"] = jsonOf(credentials.cookies);
    json["avatar"] = jsonOf(credentials.avatar);
    // An absent token is written as null, so the key itself is present in each record.
    json["navidromeToken"] =
        credentials.navidromeToken ? navidromeTokenToJson(*credentials.navidromeToken) : Json(nullptr);
    json["audioStationToken"] =
        credentials.audioStationToken ? audioStationTokenToJson(*credentials.audioStationToken) : Json(nullptr);
    json["useLegacyAuth"] = credentials.useLegacyAuth;
    return json;
}

ServerCredentials serverCredentialsFromJson(const Json& json)
{
    const JsonFields fields(json);
    ServerCredentials credentials;
    credentials.username = fields.text("username", QString());
    credentials.password = fields.text("password", QString());
    credentials.qcId = fields.optionalText("qcId");
    credentials.otpCode = fields.optionalText("otpCode");
    credentials.userId = fields.optionalText("userId");
    credentials.token = fields.optionalText("token");
    credentials.cookies = fields.optionalText("cookies");
    credentials.avatar = fields.optionalText("avatar");
    // Records written before the flag was kept have none: the token form.
    credentials.useLegacyAuth = fields.boolean("useLegacyAuth", false);
    // The token object is created just when find yields an entry; otherwise the optional stays
    // empty.
    if (const Json* token = fields.find("navidromeToken"))
        credentials.navidromeToken = navidromeTokenFromJson(*token);
    if (const Json* token = fields.find("audioStationToken"))
        credentials.audioStationToken = audioStationTokenFromJson(*token);
    return credentials;
}

} // namespace vantelo
