#include "server/records/AudioStationToken.h"

namespace vantelo {

using namespace jsonfields;

Json audioStationTokenToJson(const AudioStationToken& token)
{
    Json json = Json::object();
    json["sid"] = toJson(token.sid);
    json["did"] = toJson(token.did);
    return json;
}

AudioStationToken audioStationTokenFromJson(const Json& json)
{
    requireObject(json, "audioStationToken");
    return AudioStationToken{requireString(json, "sid"), optionalString(json, "did")};
}

} // namespace vantelo
