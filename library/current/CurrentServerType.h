#pragma once

#include "model/server/MusicServerType.h"

namespace vantelo {

class MusicServerApi;
class ServerRegistry;

// The kind of the server in use, read now; subsonic when no server is in use.
MusicServerType currentServerType(const ServerRegistry& registry);
// The same for a given current client (none: subsonic).
MusicServerType currentServerType(const MusicServerApi* current);

// Whether screens read from this server instead of the local copy (its
// configuration's directMode).
bool isDirectMode(const MusicServerApi& client);

} // namespace vantelo
