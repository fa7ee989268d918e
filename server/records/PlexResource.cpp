/*
 * Converts a Plex server resource, together with its connections, to a JSON object and back.
 * Scalar fields go straight through the typed reads, date-times travel as milliseconds, and each
 * connection is handed to the PlexConnection functions. The reader fills a local record and
 * returns it at the end, so a failing key leaves the caller with no half-filled resource.
 */
#include "server/records/PlexResource.h"

namespace vantelo {

Json plexResourceToJson(const PlexResource& resource)
{
    Json json = Json::object();
    json["accessToken"] = jsonOf(resource.accessToken);
    json["relay"] = resource.relay;
    json["owned"] = resource.owned;
    json["clientIdentifier"] = jsonOf(resource.clientIdentifier);
    json["name"] = jsonOf(resource.name);
    json["sourceTitle"] = jsonOf(resource.sourceTitle);
    json["provides"] = jsonOf(resource.provides);
    json["createdAt"] = millisJsonOf(resource.createdAt);
    json["device"] = jsonOf(resource.device);
    json["product"] = jsonOf(resource.product);
    json["productVersion"] = jsonOf(resource.productVersion);
    json["platform"] = jsonOf(resource.platform);
    json["platformVersion"] = jsonOf(resource.platformVersion);
    json["httpsRequired"] = resource.httpsRequired;
    json["lastSeenAt"] = millisJsonOf(resource.lastSeenAt);
    json["ownerId"] = jsonOf(resource.ownerId);
    json["home"] = resource.home;
    json["presence"] = resource.presence;
    json["dnsRebindingProtection"] = resource.dnsRebindingProtection;
    json["natLoopbackSupported"] = resource.natLoopbackSupported;
    json["publicAddressMatches"] = resource.publicAddressMatches;
    // Built even when there are no connections, so an empty list is written as [] and not as null.
    Json connections = Json::array();
    for (const PlexConnection& connection : resource.connections)
        connections.push_back(plexConnectionToJson(connection));
    json["connections"] = std::move(connections);
    return json;
}

PlexResource plexResourceFromJson(const Json& json)
{
    const JsonFields fields(json);
    PlexResource resource;
    resource.accessToken = fields.requiredText("accessToken");
    resource.relay = fields.requiredBoolean("relay");
    resource.owned = fields.requiredBoolean("owned");
    resource.clientIdentifier = fields.requiredText("clientIdentifier");
    resource.name = fields.requiredText("name");
    resource.sourceTitle = fields.requiredText("sourceTitle");
    resource.provides = fields.requiredText("provides");
    // Fails for a number outside the range of dates as well as for a missing key; lastSeenAt below
    // behaves the same.
    resource.createdAt = requiredMillis(fields, "createdAt");
    resource.device = fields.requiredText("device");
    resource.product = fields.requiredText("product");
    resource.productVersion = fields.requiredText("productVersion");
    resource.platform = fields.requiredText("platform");
    resource.platformVersion = fields.requiredText("platformVersion");
    resource.httpsRequired = fields.requiredBoolean("httpsRequired");
    resource.lastSeenAt = requiredMillis(fields, "lastSeenAt");
    resource.ownerId = fields.requiredText("ownerId");
    resource.home = fields.requiredBoolean("home");
    resource.presence = fields.requiredBoolean("presence");
    resource.dnsRebindingProtection = fields.requiredBoolean("dnsRebindingProtection");
    resource.natLoopbackSupported = fields.requiredBoolean("natLoopbackSupported");
    resource.publicAddressMatches = fields.requiredBoolean("publicAddressMatches");
    // A missing or null key leaves the list empty, while a value of another type fails the read.
    if (const Json* connections = optionalList(fields, "connections")) {
        // The stored order is kept. One malformed connection fails the whole resource, because its
        // error is not caught here and the element is not skipped.
        for (const Json& connection : *connections)
            resource.connections.append(plexConnectionFromJson(connection));
    }
    return resource;
}

} // namespace vantelo
