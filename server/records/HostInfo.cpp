/*
 * Builds a host record from a bare URL or from JSON and writes it back to JSON.
 */
#include "server/records/HostInfo.h"

namespace vantelo {

HostInfo hostInfoFromUrl(const QString& url) { return HostInfo{url, false, false, std::nullopt}; }

Json hostInfoToJson(const HostInfo& host)
{
    Json json = Json::object();
    json["url"] = jsonOf(host.url);
    json["canModify"] = host.canModify;
    json["cellularPreferred"] = host.cellularPreferred;
    // Stored as an index, so reordering AudioQuality would change the meaning of saved values.
    json["audioQuality"] = host.audioQuality ? jsonIndexOf(*host.audioQuality) : Json(nullptr);
    return json;
}

HostInfo hostInfoFromJson(const Json& json)
{
    const JsonFields fields(json);
    HostInfo host;
    host.url = fields.requiredText("url");
    // Missing means true here, although hostInfoFromUrl starts with false.
    host.canModify = fields.boolean("canModify", true);
    host.cellularPreferred = fields.boolean("cellularPreferred", false);
    host.audioQuality = fields.optionalEnumByIndex<AudioQuality>("audioQuality");
    return host;
}

} // namespace vantelo
