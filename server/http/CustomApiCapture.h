#pragma once

#include "server/http/Interceptor.h"

#include <functional>

namespace vantelo {

class CapturedCustomApiExchange;

// The interceptor of the outside-services client that keeps a record of
// every exchange whose address contains the configured custom lyrics address
// (none configured: nothing is kept). Replies and errors pass on unchanged.
class CustomApiCapture final : public Interceptor {
public:
    // `lyricUrl` gives the configured address now; exchanges go to `kept`.
    CustomApiCapture(CapturedCustomApiExchange& kept, std::function<QString()> lyricUrl);

    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
    QCoro::Task<HttpResponse> onError(HttpError error) override;

private:
    bool concerns(const HttpRequest& request) const;
    CapturedCustomApiExchange& m_kept;
    std::function<QString()> m_lyricUrl;
};

} // namespace vantelo
