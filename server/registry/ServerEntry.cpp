/*
 * Opens a server's settings entry: it makes the address orderer, looks up the stored record by id
 * and logs in through that record's client. A server that is not stored still gets its orderer,
 * but no login.
 */
#include "server/registry/ServerEntry.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ClientDevice.h"
#include "server/registry/ServerRegistry.h"

namespace vantelo {

ServerEntry::ServerEntry(const ServerRegistry& registry, AppEventBus& bus) : m_registry(registry), m_bus(bus) {}

ServerEntry::~ServerEntry() = default;

QCoro::Task<bool> ServerEntry::open(const ServerConfig& config)
{
    // The orderer stays tied to the id of the first call, even if a later call passes another
    // server.
    if (!m_orderer)
        m_orderer = startServerAddressOrderer(config.id(), m_registry, m_bus);

    const ClientDevicePtr device = m_registry.clientDevice();
    m_stored = device ? device->server(config.id()) : nullptr;
    if (!m_stored)
        co_return false;
    // Keep the record alive across the login even if the device drops it.
    const ServerConfigPtr stored = m_stored;
    MusicServerApi& api = stored->api() ? *stored->api() : serverApi(*stored, m_registry.apiFactories(), m_registry.http());
    try {
        // From here on just locals are used, so neither `config` nor the entry is read after the
        // login suspends.
        const bool loggedIn = co_await api.login();
        co_return loggedIn;
    } catch (...) {
        logWarning(QStringLiteral("loginError: ") + errorText(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<bool> openServerEntry(ServerEntry& entry, const ServerConfig& config)
{
    return entry.open(config);
}

} // namespace vantelo
