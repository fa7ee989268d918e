#include "server/records/PlexResource.h"

namespace vantelo {

using namespace jsonfields;

Json plexResourceToJson(const PlexResource& resource)
{
    Json json = Json::object();
    json["accessToken"] = toJson(resource.accessToken);
    json["relay"] = resource.relay;
    json["owned"] = resource.owned;
    json["clientIdentifier"] = toJson(resource.clientIdentifier);
    json["name"] = toJson(resource.name);
    json["sourceTitle"] = toJson(resource.sourceTitle);
    json["provides"] = toJson(resource.provides);
    json["createdAt"] = millisToJson(resource.createdAt);
    json["device"] = toJson(resource.device);
    json["product"] = toJson(resource.product);
    json["productVersion"] = toJson(resource.productVersion);
    json["platform"] = toJson(resource.platform);
    json["platformVersion"] = toJson(resource.platformVersion);
    json["httpsRequired"] = resource.httpsRequired;
    json["lastSeenAt"] = millisToJson(resource.lastSeenAt);
    json["ownerId"] = toJson(resource.ownerId);
    json["home"] = resource.home;
    json["presence"] = resource.presence;
    json["dnsRebindingProtection"] = resource.dnsRebindingProtection;
    json["natLoopbackSupported"] = resource.natLoopbackSupported;
    json["publicAddressMatches"] = resource.publicAddressMatches;
    Json connections = Json::array();
    for (const PlexConnection& connection : resource.connections)
        connections.push_back(plexConnectionToJson(connection));
    json["connections"] = std::move(connections);
    return json;
}

PlexResource plexResourceFromJson(const Json& json)
{
    requireObject(json, "plexResource");
    PlexResource resource;
    resource.accessToken = requireString(json, "accessToken");
    resource.relay = requireBool(json, "relay");
    resource.owned = requireBool(json, "owned");
    resource.clientIdentifier = requireString(json, "clientIdentifier");
    resource.name = requireString(json, "name");
    resource.sourceTitle = requireString(json, "sourceTitle");
    resource.provides = requireString(json, "provides");
    resource.createdAt = requireMillis(json, "createdAt");
    resource.device = requireString(json, "device");
    resource.product = requireString(json, "product");
    resource.productVersion = requireString(json, "productVersion");
    resource.platform = requireString(json, "platform");
    resource.platformVersion = requireString(json, "platformVersion");
    resource.httpsRequired = requireBool(json, "httpsRequired");
    resource.lastSeenAt = requireMillis(json, "lastSeenAt");
    resource.ownerId = requireString(json, "ownerId");
    resource.home = requireBool(json, "home");
    resource.presence = requireBool(json, "presence");
    resource.dnsRebindingProtection = requireBool(json, "dnsRebindingProtection");
    resource.natLoopbackSupported = requireBool(json, "natLoopbackSupported");
    resource.publicAddressMatches = requireBool(json, "publicAddressMatches");
    if (const Json* connections = find(json, "connections")) {
        if (!connections->is_array())
            throw RecordReadError("\"connections\": expected a list");
        for (const Json& connection : *connections)
            resource.connections.append(plexConnectionFromJson(connection));
    }
    return resource;
}

} // namespace vantelo
