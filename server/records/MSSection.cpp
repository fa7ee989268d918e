#include "server/records/MSSection.h"

namespace vantelo {

using namespace jsonfields;

Json msSectionToJson(const MSSection& section)
{
    Json json = Json::object();
    json["key"] = toJson(section.key);
    json["type"] = toJson(section.type);
    json["title"] = toJson(section.title);
    json["refreshing"] = section.refreshing;
    json["scannedAt"] = millisToJson(section.scannedAt);
    return json;
}

MSSection msSectionFromJson(const Json& json)
{
    requireObject(json, "section");
    MSSection section;
    section.key = requireString(json, "key");
    section.type = requireString(json, "type");
    section.title = requireString(json, "title");
    section.refreshing = requireBool(json, "refreshing");
    section.scannedAt = requireMillis(json, "scannedAt");
    return section;
}

} // namespace vantelo
