/*
 * Keeps one client maker per server kind in a table indexed by the kind, and calls the one that
 * matches a record's kind.
 */
#include "server/clients/ServerApiFactory.h"

#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"

#include <stdexcept>

namespace vantelo {

void ServerApiFactories::set(MusicServerType type, ServerApiFactory factory)
{
    m_factories[serverTypeIndex(type)] = std::move(factory);
}

std::unique_ptr<MusicServerApi> ServerApiFactories::create(ServerConfig& config, const ServerHttpClients& http) const
{
    const ServerApiFactory& factory = m_factories[serverTypeIndex(config.serverType)];
    // A slot that was not set, or was set to an empty function, stops here with the kind's name
    // instead of a bare std::bad_function_call.
    if (!factory)
        throw std::logic_error("no client for server kind " + serverTypeName(config.serverType).toStdString());
    return factory(config, http);
}

} // namespace vantelo
