#pragma once

#include "server/http/HttpClient.h"
#include "server/http/Interceptor.h"

#include <memory>

namespace vantelo {

// Follows redirects (301, 302, 303, 307, 308 with a "location") by sending the
// request again to the new address through the retry client, up to the
// request's hop limit; one more redirect fails with "Maximum redirects
// exceeded (5)". Credentials go along only while the address stays on the
// same origin; a redirect from https to http is not followed.
class RedirectInterceptor : public Interceptor {
public:
    explicit RedirectInterceptor(std::shared_ptr<HttpClient> retryClient);

    QCoro::Task<HttpResponse> onError(HttpError error) override;

    // The request to send for a redirect error; none when the error is no
    // redirect or the redirect must not be followed.
    static std::optional<HttpRequest> followUp(const HttpError& error);

private:
    std::shared_ptr<HttpClient> m_retryClient;
};

} // namespace vantelo
