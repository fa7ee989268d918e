#pragma once

#include "server/http/Interceptor.h"

namespace vantelo {

// The reply check of Subsonic requests: a reply must be an XML
// "subsonic-response" whose status is "ok"; an error element becomes the
// server error of its code (10 to 60, others "SU_" + code). Failed requests:
// a 404 becomes notFound, a web server's HTML error page an unknown error
// carrying the page's heading.
class SubsonicReplyInterceptor : public Interceptor {
public:
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
    QCoro::Task<HttpResponse> onError(HttpError error) override;

    // The check on its own: nothing for a good reply, else the refusal.
    static std::optional<HttpError> checkReply(const HttpResponse& response);
    static std::optional<HttpError> checkFailure(const HttpError& error);
};

} // namespace vantelo
