#pragma once

#include "server/http/Interceptor.h"

namespace vantelo {

// Decodes failed Navidrome requests: a 401 is a wrong user name or password,
// a JSON body with "error" an unknown error with that text. Replies pass.
class NavidromeReplyInterceptor : public Interceptor {
public:
    QCoro::Task<HttpResponse> onError(HttpError error) override;

    static std::optional<HttpError> checkFailure(const HttpError& error);
};

} // namespace vantelo
