/*
 * Writes a session token to a JSON object and reads it back, insisting on sid while letting did be
 * missing.
 */
#include "server/records/AudioStationToken.h"

namespace vantelo {

Json audioStationTokenToJson(const AudioStationToken& token)
{
    Json json = Json::object();
    json["sid"] = jsonOf(token.sid);
    json["did"] = jsonOf(token.did);
    return json;
}

AudioStationToken audioStationTokenFromJson(const Json& json)
{
    const JsonFields fields(json);
    return AudioStationToken{fields.requiredText("sid"), fields.optionalText("did")};
}

} // namespace vantelo
