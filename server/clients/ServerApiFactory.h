#pragma once

#include "model/server/MusicServerType.h"

#include <functional>
#include <memory>

namespace vantelo {

class MusicServerApi;
class ServerConfig;
struct ServerHttpClients;

// Makes the client of one server kind for a record. Each kind's client
// registers its factory at start-up; tests register fakes.
using ServerApiFactory = std::function<std::unique_ptr<MusicServerApi>(ServerConfig&, const ServerHttpClients&)>;

// Replaces the factory of `type`; an empty function removes it.
void registerServerApiFactory(MusicServerType type, ServerApiFactory factory);
// The client of the record's kind. Throws std::logic_error when no client of
// that kind is registered.
std::unique_ptr<MusicServerApi> createServerApiOfKind(ServerConfig& config, const ServerHttpClients& http);

} // namespace vantelo
