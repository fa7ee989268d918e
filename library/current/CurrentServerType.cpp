#include "library/current/CurrentServerType.h"

#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

namespace vantelo {

// The record's kind: start-up shows the servers before their clients exist.
MusicServerType currentServerType(const ServerRegistry& registry)
{
    const ServerConfigPtr record = currentServerRecord(registry);
    return record ? record->serverType : MusicServerType::subsonic;
}

MusicServerType currentServerType(const MusicServerApi* current)
{
    return current ? current->serverType() : MusicServerType::subsonic;
}

bool isDirectMode(const MusicServerApi& client) { return client.config().directMode; }

} // namespace vantelo
