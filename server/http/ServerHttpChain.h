#pragma once

#include "server/clients/ServerHttpClients.h"
#include "server/http/HttpClient.h"
#include "server/http/ServerHttpClient.h"

#include <functional>

namespace vantelo {

// Builds the two shared HTTP objects of the server registry. `main` carries,
// in this order: the redirect follower, the session renewal and the reply
// checks of Navidrome, Subsonic, Audio Station and Plex (Emby and Jellyfin
// have none); `retry` carries none and repeats requests for the first two.
// `onTokenExpired` runs each time a renewal starts (the re-login notice).
ServerHttpClients createServerHttpClients(const HttpClientOptions& options, std::function<void()> onTokenExpired);

} // namespace vantelo
