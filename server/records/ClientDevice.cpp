/*
 * Keeps the configured servers, one per id, and converts the device together with them to and from
 * JSON. The constructor is private, so devices come from newClientDevice, where
 * clientDeviceFromJson ends as well. Every loaded server therefore passes through putServer, and
 * the current server is chosen only after all are stored. putServer and removeServer do not call
 * notifyChanged themselves.
 */
#include "server/records/ClientDevice.h"

#include <algorithm>

namespace vantelo {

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
    // Comes before the list is touched: when it throws because the record has another owner, the
    // list is unchanged.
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
    // An unknown id changes nothing. currentServerId is not adjusted, so after the current server
    // is removed, server() returns null for that id until another is chosen.
    m_servers.removeIf([&](const ServerConfigPtr& entry) { return entry->id() == id; });
}

void ClientDevice::notifyChanged() const
{
    // Calling an empty std::function throws, and onChanged is empty until someone sets it.
    if (onChanged)
        onChanged();
}

ClientDevicePtr newClientDevice(DeviceIdentity identity, QList<ServerConfigPtr> servers,
                                std::optional<QString> currentServerId)
{
    // std::make_shared cannot reach the private constructor; only this friend function can. The
    // device must be held by a shared pointer before putServer runs, because the records keep a
    // weak link to it.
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
        // For servers a and b, the id "b" is kept, while "c" or no id gives a.
        device->currentServerId = known ? *currentServerId : device->servers().first()->id();
    }
    return device;
}

Json clientDeviceToJson(const ClientDevice& device)
{
    // cellular and the two callbacks are run-time state and are not written.
    Json json = Json::object();
    json["deviceId"] = jsonOf(device.deviceId);
    json["clientName"] = jsonOf(device.clientName);
    json["clientVersion"] = jsonOf(device.clientVersion);
    json["device"] = jsonOf(device.device);
    json["deviceName"] = jsonOf(device.deviceName);
    json["osVersion"] = jsonOf(device.osVersion);
    json["currentServerId"] = jsonOf(device.currentServerId);
    Json servers = Json::array();
    for (const ServerConfigPtr& server : device.servers())
        servers.push_back(serverConfigToJson(*server));
    json["servers"] = std::move(servers);
    return json;
}

ClientDevicePtr clientDeviceFromJson(const Json& json)
{
    const JsonFields fields(json);
    DeviceIdentity identity;
    identity.deviceId = fields.requiredText("deviceId");
    identity.clientName = fields.requiredText("clientName");
    identity.clientVersion = fields.requiredText("clientVersion");
    identity.device = fields.requiredText("device");
    identity.deviceName = fields.requiredText("deviceName");
    identity.osVersion = fields.text("osVersion", QString());
    const std::optional<QString> currentServerId = fields.optionalText("currentServerId");
    QList<ServerConfigPtr> servers;
    // Without a list the device is built with no servers and so no current one, even if an id was
    // stored.
    if (const Json* list = optionalList(fields, "servers")) {
        for (const Json& element : *list)
            servers.append(serverConfigFromJson(element));
    }
    return newClientDevice(std::move(identity), std::move(servers), currentServerId);
}

} // namespace vantelo
