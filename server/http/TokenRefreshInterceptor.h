#pragma once

#include "server/http/HttpClient.h"
#include "server/http/Interceptor.h"

#include <functional>
#include <memory>

namespace vantelo {

// Renews an expired session after a 401 and repeats the request through the
// retry client with the renewed headers. Only requests whose extras carry a
// re-login are renewed (never logins). Renewals are single-flight per client:
// 401s that arrive together, or for requests sent before the last renewal,
// share one re-login and are each repeated once.
class TokenRefreshInterceptor : public Interceptor {
public:
    TokenRefreshInterceptor(std::shared_ptr<HttpClient> retryClient, std::function<void()> onTokenExpired);

    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override;
    QCoro::Task<HttpResponse> onError(HttpError error) override;

private:
    std::shared_ptr<HttpClient> m_retryClient;
    std::function<void()> m_onTokenExpired;
};

} // namespace vantelo
