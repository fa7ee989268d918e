#include "server/records/ClientDevice.h"

#include <algorithm>

namespace vantelo {

using namespace jsonfields;

ServerConfigPtr ClientDevice::server(const QString& id) const
{
    for (const ServerConfigPtr& entry : m_servers) {
        if (entry->id() == id)
            return entry;
    }
    return nullptr;
}

void ClientDevice::putServer(const ServerConfigPtr& server)
{
    server->setDevice(this);
    for (ServerConfigPtr& entry : m_servers) {
        if (entry->id() == server->id()) {
            entry = server;
            return;
        }
    }
    m_servers.append(server);
}

void ClientDevice::removeServer(const QString& id)
{
    m_servers.removeIf([&](const ServerConfigPtr& entry) { return entry->id() == id; });
}

void ClientDevice::notifyChanged() const
{
    if (onChanged)
        onChanged();
}

ClientDevicePtr newClientDevice(DeviceIdentity identity, QList<ServerConfigPtr> servers,
                                std::optional<QString> currentServerId)
{
    ClientDevicePtr device(new ClientDevice());
    device->deviceId = std::move(identity.deviceId);
    device->clientName = std::move(identity.clientName);
    device->clientVersion = std::move(identity.clientVersion);
    device->device = std::move(identity.device);
    device->deviceName = std::move(identity.deviceName);
    device->osVersion = std::move(identity.osVersion);
    for (const ServerConfigPtr& server : servers)
        device->putServer(server);
    if (!device->servers().isEmpty()) {
        // A current id that names no stored server would leave the user with
        // servers but none in use; fall back to the first one instead.
        const bool known = currentServerId && device->server(*currentServerId);
        device->currentServerId = known ? *currentServerId : device->servers().first()->id();
    }
    return device;
}

Json clientDeviceToJson(const ClientDevice& device)
{
    Json json = Json::object();
    json["deviceId"] = toJson(device.deviceId);
    json["clientName"] = toJson(device.clientName);
    json["clientVersion"] = toJson(device.clientVersion);
    json["device"] = toJson(device.device);
    json["deviceName"] = toJson(device.deviceName);
    json["osVersion"] = toJson(device.osVersion);
    json["currentServerId"] = toJson(device.currentServerId);
    Json servers = Json::array();
    for (const ServerConfigPtr& server : device.servers())
        servers.push_back(serverConfigToJson(*server));
    json["servers"] = std::move(servers);
    return json;
}

ClientDevicePtr clientDeviceFromJson(const Json& json)
{
    requireObject(json, "music_server");
    DeviceIdentity identity;
    identity.deviceId = requireString(json, "deviceId");
    identity.clientName = requireString(json, "clientName");
    identity.clientVersion = requireString(json, "clientVersion");
    identity.device = requireString(json, "device");
    identity.deviceName = requireString(json, "deviceName");
    identity.osVersion = stringOr(json, "osVersion", QString());
    const std::optional<QString> currentServerId = optionalString(json, "currentServerId");
    QList<ServerConfigPtr> servers;
    if (const Json* list = find(json, "servers")) {
        if (!list->is_array())
            throw RecordReadError("\"servers\": expected a list");
        for (const Json& element : *list)
            servers.append(serverConfigFromJson(element));
    }
    return newClientDevice(std::move(identity), std::move(servers), currentServerId);
}

} // namespace vantelo
