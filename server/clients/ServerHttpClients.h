#pragma once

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
};

} // namespace vantelo
