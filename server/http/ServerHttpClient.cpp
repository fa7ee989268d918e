/*
 * Moves the options into a new client owned from the start by a shared_ptr.
 */
#include "server/http/ServerHttpClient.h"

namespace vantelo {

std::shared_ptr<ServerHttpClient> ServerHttpClient::create(HttpClientOptions options)
{
    return std::shared_ptr<ServerHttpClient>(new ServerHttpClient(std::move(options)));
}

} // namespace vantelo
