/*
 * Converts a library section to a JSON object and back. Both directions use the same five key
 * names and hold the scan time in milliseconds, so a change to a key or unit has to be made in
 * both functions.
 */
#include "server/records/MSSection.h"

namespace vantelo {

Json msSectionToJson(const MSSection& section)
{
    Json json = Json::object();
    json["key"] = jsonOf(section.key);
    json["type"] = jsonOf(section.type);
    json["title"] = jsonOf(section.title);
    json["refreshing"] = section.refreshing;
    json["scannedAt"] = millisJsonOf(section.scannedAt);
    return json;
}

MSSection msSectionFromJson(const Json& json)
{
    const JsonFields fields(json);
    MSSection section;
    section.key = fields.requiredText("key");
    section.type = fields.requiredText("type");
    section.title = fields.requiredText("title");
    section.refreshing = fields.requiredBoolean("refreshing");
    section.scannedAt = requiredMillis(fields, "scannedAt");
    return section;
}

} // namespace vantelo
