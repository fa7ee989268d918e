#pragma once

#include "server/http/Interceptor.h"

namespace vantelo {

// Decodes failed Plex requests: a 401 whose XML body holds an "error" element
// of code "1029" asks for the verification code (twoFactorRequired). Every
// other failure passes unchanged.
class PlexReplyInterceptor : public Interceptor {
public:
    QCoro::Task<HttpResponse> onError(HttpError error) override;

    static std::optional<HttpError> checkFailure(const HttpError& error);
};

} // namespace vantelo
