#include "server/clients/ServerApiFactory.h"

#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"

#include <array>
#include <stdexcept>

namespace vantelo {

namespace {
std::array<ServerApiFactory, kAllServerTypes.size()>& factories()
{
    static std::array<ServerApiFactory, kAllServerTypes.size()> table;
    return table;
}
} // namespace

void registerServerApiFactory(MusicServerType type, ServerApiFactory factory)
{
    factories()[serverTypeIndex(type)] = std::move(factory);
}

std::unique_ptr<MusicServerApi> createServerApiOfKind(ServerConfig& config, const ServerHttpClients& http)
{
    const ServerApiFactory& factory = factories()[serverTypeIndex(config.serverType)];
    if (!factory)
        throw std::logic_error("no client for server kind " + serverTypeName(config.serverType).toStdString());
    return factory(config, http);
}

} // namespace vantelo
