#pragma once

#include "server/http/KindReplyInterceptor.h"

namespace vantelo {

// The reply check of Subsonic requests: a reply must be a "subsonic-response"
// whose status is "ok", in XML or in JSON (servers may answer JSON whatever
// the request asked); an error element becomes the server error of its code
// (10 to 60, others "SU_" + code). Failed requests: a 404 becomes notFound, a
// web server's HTML error page an unknown error carrying the page's heading.
class SubsonicReplyInterceptor : public KindReplyInterceptor {
public:
    SubsonicReplyInterceptor() : KindReplyInterceptor(MusicServerType::subsonic) {}

    std::optional<HttpError> checkReply(const HttpResponse& response) const override;
    std::optional<HttpError> checkFailure(const HttpError& error) const override;
};

} // namespace vantelo
