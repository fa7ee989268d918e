/*
 * Converts the last known server status to JSON and back, leaving the nested scan state to the
 * ScanStatus functions.
 */
#include "server/records/MusicServerInfo.h"

namespace vantelo {

Json musicServerInfoToJson(const MusicServerInfo& info)
{
    Json json = Json::object();
    json["status"] = jsonOf(info.status);
    json["version"] = jsonOf(info.version);
    json["type"] = jsonOf(info.type);
    json["serverVersion"] = jsonOf(info.serverVersion);
    json["scanStatus"] = info.scanStatus ? scanStatusToJson(*info.scanStatus) : Json(nullptr);
    return json;
}

MusicServerInfo musicServerInfoFromJson(const Json& json)
{
    const JsonFields fields(json);
    MusicServerInfo info;
    info.status = fields.optionalText("status");
    info.version = fields.optionalText("version");
    info.type = fields.optionalText("type");
    info.serverVersion = fields.optionalText("serverVersion");
    // An absent scan state is written as null and comes back as absent; one that is present but
    // malformed fails the whole read.
    if (const Json* scan = fields.find("scanStatus"))
        info.scanStatus = scanStatusFromJson(*scan);
    return info;
}

} // namespace vantelo
