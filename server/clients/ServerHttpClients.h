#pragma once

#include "server/core/quickconnect/QuickConnectDirectory.h"
#include "server/http/PlexAccountService.h"

#include <QUrl>
#include <memory>

namespace vantelo {

// The request layer's HTTP client (server/http).
class ServerHttpClient;

// The two shared HTTP objects every server client is created with: requests go
// through `main`, which carries the interceptor chain; `retry` carries none and
// re-sends requests after a redirect or a session renewal.
struct ServerHttpClients {
    std::shared_ptr<ServerHttpClient> main;
    std::shared_ptr<ServerHttpClient> retry;
    // The QuickConnect directory the clients ask where a NAS is.
    QUrl quickConnectDirectory{QString::fromLatin1(kPublicQuickConnectDirectory)};
    // The Plex account service the Plex clients sign in at.
    QUrl plexAccountService{QString::fromLatin1(kPublicPlexAccountService)};
};

} // namespace vantelo
