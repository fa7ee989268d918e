#include "library/current/CurrentServerType.h"

#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

namespace vantelo {

MusicServerType currentServerType(const ServerRegistry& registry) { return currentServerType(currentServerEntry(registry)); }

MusicServerType currentServerType(const MusicServerApi* current)
{
    return current ? current->serverType() : MusicServerType::subsonic;
}

bool isDirectMode(const MusicServerApi& client) { return client.config().directMode; }

} // namespace vantelo
