#pragma once

#include "model/server/MusicServerType.h"

#include <array>
#include <functional>
#include <memory>

namespace vantelo {

class MusicServerApi;
class ServerConfig;
struct ServerHttpClients;

// Makes the client of one server kind for a record.
using ServerApiFactory = std::function<std::unique_ptr<MusicServerApi>(ServerConfig&, const ServerHttpClients&)>;

// The client makers of the server kinds, one per kind. The server registry
// owns the run's table: start-up installs the real kinds, tests their fakes.
class ServerApiFactories {
public:
    // Replaces the factory of `type`; an empty function removes it.
    void set(MusicServerType type, ServerApiFactory factory);
    // The client of the record's kind. Throws std::logic_error when no client
    // of that kind is installed.
    std::unique_ptr<MusicServerApi> create(ServerConfig& config, const ServerHttpClients& http) const;

private:
    std::array<ServerApiFactory, kAllServerTypes.size()> m_factories;
};

} // namespace vantelo
