/*
 * Converts a Navidrome login reply to a JSON object and back. The reader also takes the server's
 * own reply, so the key names follow that reply and cannot be renamed to suit the stored form
 * alone; the writer has to use the same names for stored credentials to load again.
 */
#include "server/records/NavidromeToken.h"

namespace vantelo {

Json navidromeTokenToJson(const NavidromeToken& token)
{
    Json json = Json::object();
    json["id"] = jsonOf(token.id);
    json["isAdmin"] = token.isAdmin;
    json["name"] = jsonOf(token.name);
    json["subsonicSalt"] = jsonOf(token.subsonicSalt);
    json["subsonicToken"] = jsonOf(token.subsonicToken);
    json["token"] = jsonOf(token.token);
    json["username"] = jsonOf(token.username);
    return json;
}

NavidromeToken navidromeTokenFromJson(const Json& json)
{
    const JsonFields fields(json);
    NavidromeToken token;
    token.id = fields.requiredText("id");
    token.isAdmin = fields.requiredBoolean("isAdmin");
    token.name = fields.requiredText("name");
    token.subsonicSalt = fields.requiredText("subsonicSalt");
    token.subsonicToken = fields.requiredText("subsonicToken");
    token.token = fields.requiredText("token");
    token.username = fields.requiredText("username");
    return token;
}

} // namespace vantelo
