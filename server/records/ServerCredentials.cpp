#include "server/records/ServerCredentials.h"

#include <stdexcept>

namespace vantelo {

using namespace jsonfields;

void ServerCredentials::bindTo(const ServerConfig* server)
{
    if (m_server && m_server != server)
        throw std::logic_error("credentials already belong to another server record");
    m_server = server;
}

Json serverCredentialsToJson(const ServerCredentials& credentials)
{
    Json json = Json::object();
    json["username"] = toJson(credentials.username);
    json["password"] = toJson(credentials.password);
    json["qcId"] = toJson(credentials.qcId);
    json["userId"] = toJson(credentials.userId);
    json["otpCode"] = toJson(credentials.otpCode);
    json["token"] = toJson(credentials.token);
    json["cookies"] = toJson(credentials.cookies);
    json["avatar"] = toJson(credentials.avatar);
    json["navidromeToken"] =
        credentials.navidromeToken ? navidromeTokenToJson(*credentials.navidromeToken) : Json(nullptr);
    json["audioStationToken"] =
        credentials.audioStationToken ? audioStationTokenToJson(*credentials.audioStationToken) : Json(nullptr);
    return json;
}

ServerCredentials serverCredentialsFromJson(const Json& json)
{
    requireObject(json, "credentials");
    ServerCredentials credentials;
    credentials.username = stringOr(json, "username", QString());
    credentials.password = stringOr(json, "password", QString());
    credentials.qcId = optionalString(json, "qcId");
    credentials.otpCode = optionalString(json, "otpCode");
    credentials.userId = optionalString(json, "userId");
    credentials.token = optionalString(json, "token");
    credentials.cookies = optionalString(json, "cookies");
    credentials.avatar = optionalString(json, "avatar");
    if (const Json* token = find(json, "navidromeToken"))
        credentials.navidromeToken = navidromeTokenFromJson(*token);
    if (const Json* token = find(json, "audioStationToken"))
        credentials.audioStationToken = audioStationTokenFromJson(*token);
    return credentials;
}

} // namespace vantelo
