#pragma once

#include "server/core/addresses/ServerAddressOrderer.h"
#include "server/records/ServerConfig.h"

#include <QCoroTask>
#include <memory>

namespace vantelo {

class ServerRegistry;

// A server's entry on the settings pages: the address orderer behind its
// address page (made once, whatever the entry is opened with) and, for a
// server the device record stores, that stored record and its login.
class ServerEntry {
public:
    ServerEntry(const ServerRegistry& registry, AppEventBus& bus);
    ~ServerEntry();

    // Sets the entry up for `config` (see openServerEntry).
    QCoro::Task<bool> open(const ServerConfig& config);

    ServerAddressOrderer* orderer() const { return m_orderer.get(); }
    // The device's own record of the entry's server; nullptr when the device
    // does not store it (a server not yet logged in to).
    const ServerConfigPtr& stored() const { return m_stored; }

private:
    const ServerRegistry& m_registry;
    AppEventBus& m_bus;
    std::unique_ptr<ServerAddressOrderer> m_orderer;
    ServerConfigPtr m_stored;
};

// Creates the entry's address orderer for the server's id on the first call;
// when the device record holds a server with that id, the entry takes that
// stored record and logs in with its client. Yields the login's outcome,
// false when the server is not stored or the login failed (failures are
// logged, never thrown: the page stays usable).
QCoro::Task<bool> openServerEntry(ServerEntry& entry, const ServerConfig& config);

} // namespace vantelo
