#pragma once

namespace vantelo {

// Where the Plex account service lives (sign-in and the account's resources)
// unless the clients are handed another address (tests point it at a loopback
// fake): ServerHttpClients::plexAccountService.
inline constexpr const char* kPublicPlexAccountService = "https://plex.tv/";

} // namespace vantelo
