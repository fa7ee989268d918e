/*
 * Holds the attached device record and the shared HTTP objects, makes the servers' clients from
 * them and pings the servers once a minute. The HTTP objects have to be set before a device is
 * attached, since attaching creates the clients at once. The free functions at the end look up a
 * record or its client and yield nullptr when there is none.
 */
#include "server/registry/ServerRegistry.h"

#include "core/logging/Log.h"
#include "server/clients/MusicServerApi.h"

#include <chrono>
#include <stdexcept>

namespace vantelo {

using namespace std::chrono_literals;

namespace {

// Keeps the record (and with it its client) alive while the ping runs.
QCoro::Task<> pingQuietly(ServerConfigPtr server)
{
    try {
        // The caller has checked that the client exists. A failed ping is just logged, and the
        // next tick tries again.
        co_await server->api()->ping();
    } catch (const std::exception& error) {
        logDebug(QStringLiteral("保活请求失败：") + QString::fromUtf8(error.what()));
    }
}

} // namespace

ServerRegistry::ServerRegistry(QObject* parent) : QObject(parent) {}

ServerRegistry::~ServerRegistry() = default;

void ServerRegistry::setHttpClients(ServerHttpClients http)
{
    if (m_httpSet)
        throw std::logic_error("the shared HTTP objects are set once");
    m_http = std::move(http);
    m_httpSet = true;
}

void ServerRegistry::attachClientDevice(ClientDevicePtr device)
{
    m_device = std::move(device);
    if (m_device) {
        // A server that already has a client keeps it; serverApi makes one on first use.
        for (const ServerConfigPtr& server : m_device->servers())
            serverApi(*server, m_apiFactories, m_http);
    }
    // Removing the earlier timer keeps a second attach from leaving two timers ticking. The timer
    // starts even for a null device, and the tick then returns early.
    delete m_keepAlive;
    m_keepAlive = new Timer(this);
    m_keepAlive->setInterval(60s);
    connect(m_keepAlive, &Timer::timeout, this, &ServerRegistry::keepAliveTick);
    m_keepAlive->start();
}

void ServerRegistry::detachClientDevice()
{
    delete m_keepAlive;
    m_keepAlive = nullptr;
    m_device.reset();
}

MusicServerApi& ServerRegistry::createServerApi(ServerConfig& config)
{
    // Sets the owner before the client is made; this throws if the record belongs to another
    // device.
    if (m_device)
        config.setDevice(m_device.get());
    return serverApi(config, m_apiFactories, m_http);
}

void ServerRegistry::notifyTokenExpired() const
{
    if (onTokenExpired)
        onTokenExpired();
}

void ServerRegistry::keepAliveTick()
{
    if (!m_device)
        return;
    // Copy: a ping may change the server list.
    const QList<ServerConfigPtr> servers = m_device->servers();
    for (const ServerConfigPtr& server : servers) {
        if (server->serverType == MusicServerType::subsonic || server->hosts.isEmpty())
            continue;
        MusicServerApi* api = server->api();
        if (!api || !api->lineChosen())
            continue;
        // Not awaited, so one slow server does not hold up the others.
        pingQuietly(server);
    }
}

ServerConfigPtr currentServerRecord(const ServerRegistry& registry)
{
    const ClientDevicePtr device = registry.clientDevice();
    if (!device || !device->currentServerId)
        return nullptr;
    return device->server(*device->currentServerId);
}

MusicServerApi* currentServerEntry(const ServerRegistry& registry)
{
    const ServerConfigPtr server = currentServerRecord(registry);
    // Here nullptr can also mean that the server is known but its client has not been made yet.
    return server ? server->api() : nullptr;
}

ServerConfigPtr serverConfigById(const ServerRegistry& registry, const QString& id)
{
    const ClientDevicePtr device = registry.clientDevice();
    return device ? device->server(id) : nullptr;
}

MusicServerApi* serverApiById(const ServerRegistry& registry, const QString& id)
{
    const ServerConfigPtr server = serverConfigById(registry, id);
    return server ? server->api() : nullptr;
}

} // namespace vantelo
