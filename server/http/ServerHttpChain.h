#pragma once

#include "core/settings/NetworkSettings.h"
#include "core/settings/SectionHolder.h"
#include "server/clients/ServerHttpClients.h"
#include "server/http/HttpClient.h"
#include "server/http/ServerHttpClient.h"

#include <functional>

namespace vantelo {

class ServerRegistry;

// Builds the two shared HTTP objects of the server registry. `main` carries,
// in this order: the redirect follower, the session renewal and the reply
// checks of Navidrome, Subsonic, Audio Station and Plex (Emby and Jellyfin
// have none); `retry` carries none and repeats requests for the first two.
// `onTokenExpired` runs each time a renewal starts (the re-login notice).
ServerHttpClients createServerHttpClients(const HttpClientOptions& options, std::function<void()> onTokenExpired);

// Start-up, once: gives the registry its two shared HTTP objects (5-second
// connect time-out, the network settings' proxy rule) whose renewals call the
// registry's token-expired callback.
void installServerHttpClients(ServerRegistry& registry, SectionHolder<NetworkSettings>& network);

} // namespace vantelo
