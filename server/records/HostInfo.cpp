#include "server/records/HostInfo.h"

namespace vantelo {

using namespace jsonfields;

Json hostInfoToJson(const HostInfo& host)
{
    Json json = Json::object();
    json["url"] = toJson(host.url);
    json["canModify"] = host.canModify;
    json["cellularPreferred"] = host.cellularPreferred;
    json["audioQuality"] = host.audioQuality ? Json(audioQualityIndex(*host.audioQuality)) : Json(nullptr);
    return json;
}

HostInfo hostInfoFromJson(const Json& json)
{
    requireObject(json, "host");
    HostInfo host;
    host.url = requireString(json, "url");
    host.canModify = boolOr(json, "canModify", true);
    host.cellularPreferred = boolOr(json, "cellularPreferred", false);
    if (const auto index = optionalInt(json, "audioQuality")) {
        host.audioQuality = audioQualityFromIndex(*index);
        if (!host.audioQuality)
            throw RecordReadError("\"audioQuality\": index out of range: " + std::to_string(*index));
    }
    return host;
}

} // namespace vantelo
