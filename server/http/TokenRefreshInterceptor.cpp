/*
 * Stamps outgoing requests with the generation of their re-login and, on a 401, uses that stamp to
 * choose between the last renewal's headers and a new login, then sends a repeat. Errors it does
 * not handle are thrown on unchanged.
 */
#include "server/http/TokenRefreshInterceptor.h"

#include "core/logging/Log.h"
#include "server/http/SessionRenewal.h"

namespace vantelo {

TokenRefreshInterceptor::TokenRefreshInterceptor(std::shared_ptr<HttpClient> retryClient,
                                                 std::function<void()> onTokenExpired)
    : m_retryClient(std::move(retryClient)), m_onTokenExpired(std::move(onTokenExpired))
{
}

QCoro::Task<HttpRequest> TokenRefreshInterceptor::onRequest(HttpRequest request)
{
    if (request.extras.tokenRefresh)
        request.renewalGeneration = request.extras.tokenRefresh->generation();
    co_return request;
}

QCoro::Task<HttpResponse> TokenRefreshInterceptor::onError(HttpError error)
{
    const HttpRequest& failed = error.request();
    const std::shared_ptr<SessionRenewal> renewal = failed.extras.tokenRefresh;
    if (error.statusCode() != 401 || !renewal || failed.credentialsDropped)
        throw error;

    std::optional<HttpHeaders> headers;
    // A request stamped 3 that fails when the generation is already 4 takes the stored headers;
    // one stamped 4 logs in or joins the running login. If the last renewal failed, nothing is
    // stored and the original 401 is thrown.
    if (failed.renewalGeneration < renewal->generation()) {
        // Sent with the credentials of before the last renewal: repeat it with
        // that renewal's result instead of logging in once more.
        headers = renewal->lastResult();
    } else {
        headers = co_await renewal->renew([this] {
            if (m_onTokenExpired)
                m_onTokenExpired();
        });
    }
    if (!headers)
        throw error;
    logDebug(QStringLiteral("成功获取到新的 token"));
    HttpRequest repeated = failed;
    repeated.headers.merge(*headers);
    // The copy in the extras must follow the renewed headers, or code reading it would see the old
    // token.
    if (repeated.extras.credentialHeader)
        repeated.extras.credentialHeader->merge(*headers);
    repeated.renewalGeneration = renewal->generation();
    co_return co_await m_retryClient->transmit(std::move(repeated));
}

} // namespace vantelo
