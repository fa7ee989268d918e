/*
 * Makes the HTTP client for outside services and replaces it on a timer. Start-up stores the
 * interceptors and options, and each later client is built from those stored values, so a
 * replacement differs from its predecessor only in being new. Callers get a shared pointer, which
 * keeps a replaced client alive until its last user lets go.
 */
#include "server/http/NativeHttpClientHolder.h"

namespace vantelo {

NativeHttpClientHolder::NativeHttpClientHolder(std::function<QString()> proxyRule, QObject* parent)
    : QObject(parent), m_proxyRule(std::move(proxyRule))
{
    // Covers a client made by nativeHttpClient before start-up, which would otherwise have no
    // proxy rule.
    m_options.proxyRule = m_proxyRule;
    connect(&m_refreshTimer, &Timer::timeout, this, &NativeHttpClientHolder::refreshNativeHttpClient);
}

void NativeHttpClientHolder::initNativeHttpClient(std::vector<std::shared_ptr<Interceptor>> interceptors,
                                                  HttpClientOptions options)
{
    m_interceptors = std::move(interceptors);
    m_options = std::move(options);
    // The line above replaced the options whole, so the constructor's rule has to be put back.
    if (!m_options.proxyRule)
        m_options.proxyRule = m_proxyRule;
    m_client = createNativeHttpClient();
    m_refreshTimer.start(kRefreshInterval);
}

void NativeHttpClientHolder::refreshNativeHttpClient()
{
    m_client = createNativeHttpClient();
    emit clientReplaced();
}

std::shared_ptr<HttpClient> NativeHttpClientHolder::nativeHttpClient()
{
    if (!m_client)
        m_client = createNativeHttpClient();
    return m_client;
}

std::shared_ptr<HttpClient> NativeHttpClientHolder::createNativeHttpClient() const
{
    auto client = HttpClient::create(m_options);
    for (const auto& interceptor : m_interceptors)
        client->addInterceptor(interceptor);
    return client;
}

} // namespace vantelo
