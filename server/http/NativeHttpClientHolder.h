#pragma once

#include "core/time/Timer.h"
#include "server/http/HttpClient.h"

#include <QObject>
#include <memory>
#include <vector>

namespace vantelo {

// The HTTP client for outside services (custom lyrics interface, translation,
// downloads, the list-end quote). It carries only the interceptors given at
// start-up and is replaced by a fresh one every 30 seconds and whenever the
// application changes between paused and not paused, so no connection stays
// stale. Requests in flight keep the client they started on.
class NativeHttpClientHolder : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRefreshInterval{30};

    // `proxyRule`: the proxy rule of the clients it makes unless start-up
    // gives options with their own (none: direct connections).
    explicit NativeHttpClientHolder(std::function<QString()> proxyRule = {}, QObject* parent = nullptr);

    // Stores the interceptors, creates the first client and starts the
    // periodic refresh.
    void initNativeHttpClient(std::vector<std::shared_ptr<Interceptor>> interceptors,
                              HttpClientOptions options = {});
    // Replaces the client with a new one carrying the same interceptors.
    void refreshNativeHttpClient();
    // The client to use now; created on first use when start-up has not run.
    std::shared_ptr<HttpClient> nativeHttpClient();

    std::shared_ptr<HttpClient> createNativeHttpClient() const;

signals:
    void clientReplaced();

private:
    std::vector<std::shared_ptr<Interceptor>> m_interceptors;
    std::function<QString()> m_proxyRule;
    HttpClientOptions m_options;
    std::shared_ptr<HttpClient> m_client;
    Timer m_refreshTimer;
};

} // namespace vantelo
