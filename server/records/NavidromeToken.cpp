#include "server/records/NavidromeToken.h"

namespace vantelo {

using namespace jsonfields;

Json navidromeTokenToJson(const NavidromeToken& token)
{
    Json json = Json::object();
    json["id"] = toJson(token.id);
    json["isAdmin"] = token.isAdmin;
    json["name"] = toJson(token.name);
    json["subsonicSalt"] = toJson(token.subsonicSalt);
    json["subsonicToken"] = toJson(token.subsonicToken);
    json["token"] = toJson(token.token);
    json["username"] = toJson(token.username);
    return json;
}

NavidromeToken navidromeTokenFromJson(const Json& json)
{
    requireObject(json, "navidromeToken");
    NavidromeToken token;
    token.id = requireString(json, "id");
    token.isAdmin = requireBool(json, "isAdmin");
    token.name = requireString(json, "name");
    token.subsonicSalt = requireString(json, "subsonicSalt");
    token.subsonicToken = requireString(json, "subsonicToken");
    token.token = requireString(json, "token");
    token.username = requireString(json, "username");
    return token;
}

} // namespace vantelo
