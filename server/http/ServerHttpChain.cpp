/*
 * Wires the server registry's two HTTP clients. createServerHttpClients makes both from the same
 * options and hangs the interceptors on main, two of which hold the retry client;
 * installServerHttpClients supplies the proxy rule and the token-expired callback and gives the
 * pair to the registry.
 */
#include "server/http/ServerHttpChain.h"

#include "server/http/AudioStationReplyInterceptor.h"
#include "server/http/NavidromeReplyInterceptor.h"
#include "server/http/PlexReplyInterceptor.h"
#include "server/http/ProxyRule.h"
#include "server/http/RedirectInterceptor.h"
#include "server/http/SubsonicReplyInterceptor.h"
#include "server/http/TokenRefreshInterceptor.h"
#include "server/registry/ServerRegistry.h"

#include <QPointer>

namespace vantelo {

ServerHttpClients createServerHttpClients(const HttpClientOptions& options, std::function<void()> onTokenExpired)
{
    ServerHttpClients clients;
    clients.retry = ServerHttpClient::create(options);
    clients.main = ServerHttpClient::create(options);
    // Both repeaters get the bare retry client, so a repeated request does not pass through this
    // chain again and cannot start another renewal.
    clients.main->addInterceptor(std::make_shared<RedirectInterceptor>(clients.retry));
    clients.main->addInterceptor(std::make_shared<TokenRefreshInterceptor>(clients.retry, std::move(onTokenExpired)));
    clients.main->addInterceptor(std::make_shared<NavidromeReplyInterceptor>());
    clients.main->addInterceptor(std::make_shared<SubsonicReplyInterceptor>());
    clients.main->addInterceptor(std::make_shared<AudioStationReplyInterceptor>());
    clients.main->addInterceptor(std::make_shared<PlexReplyInterceptor>());
    return clients;
}

void installServerHttpClients(ServerRegistry& registry, SectionHolder<NetworkSettings>& network)
{
    HttpClientOptions options;
    // The clients outlive the registry in any request still under way, and
    // the settings go with the registry's owner: read them only while it is.
    options.proxyRule = [&network, owner = QPointer<ServerRegistry>(&registry)] {
        // QPointer turns null once the registry is destroyed; the rule then answers DIRECT without
        // touching the network settings.
        return owner ? currentProxyRule(network) : QStringLiteral("DIRECT");
    };
    registry.setHttpClients(createServerHttpClients(options, [&registry] { registry.notifyTokenExpired(); }));
}

} // namespace vantelo
