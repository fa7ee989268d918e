#include "server/records/MusicServerInfo.h"

namespace vantelo {

using namespace jsonfields;

Json musicServerInfoToJson(const MusicServerInfo& info)
{
    Json json = Json::object();
    json["status"] = toJson(info.status);
    json["version"] = toJson(info.version);
    json["type"] = toJson(info.type);
    json["serverVersion"] = toJson(info.serverVersion);
    json["scanStatus"] = info.scanStatus ? scanStatusToJson(*info.scanStatus) : Json(nullptr);
    return json;
}

MusicServerInfo musicServerInfoFromJson(const Json& json)
{
    requireObject(json, "info");
    MusicServerInfo info;
    info.status = optionalString(json, "status");
    info.version = optionalString(json, "version");
    info.type = optionalString(json, "type");
    info.serverVersion = optionalString(json, "serverVersion");
    if (const Json* scan = find(json, "scanStatus"))
        info.scanStatus = scanStatusFromJson(*scan);
    return info;
}

} // namespace vantelo
