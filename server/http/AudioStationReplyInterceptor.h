#pragma once

#include "server/http/KindReplyInterceptor.h"

namespace vantelo {

// Audio Station requests: each is logged as "AudioStation Request: " with its
// method and path, and each reply must be JSON with "success" not false. An
// "error" with code 403 and the type "otp", or with no types at all, asks for
// a one-time code (twoFactorRequired, carrying the pending-login token when
// there is one); other codes become
// "SU_" + code; an unreadable reply is a parse error.
class AudioStationReplyInterceptor : public KindReplyInterceptor {
public:
    AudioStationReplyInterceptor() : KindReplyInterceptor(MusicServerType::audioStation) {}

    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override;
    std::optional<HttpError> checkReply(const HttpResponse& response) const override;
};

} // namespace vantelo
