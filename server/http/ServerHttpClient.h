#pragma once

#include "server/http/HttpClient.h"

namespace vantelo {

// The HTTP client of the music-server requests. The registry holds two: the
// main one with the server interceptor chain, and a bare one through which
// redirects and renewals send requests again (see ServerHttpChain.h).
class ServerHttpClient : public HttpClient {
public:
    static std::shared_ptr<ServerHttpClient> create(HttpClientOptions options = {});

protected:
    using HttpClient::HttpClient;
};

} // namespace vantelo
