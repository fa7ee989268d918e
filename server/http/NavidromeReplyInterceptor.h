#pragma once

#include "server/http/KindReplyInterceptor.h"

namespace vantelo {

// Decodes failed Navidrome requests: a 401 is a wrong user name or password,
// a JSON body with "error" an unknown error with that text. Replies pass.
class NavidromeReplyInterceptor : public KindReplyInterceptor {
public:
    NavidromeReplyInterceptor() : KindReplyInterceptor(MusicServerType::navidrome) {}

    std::optional<HttpError> checkFailure(const HttpError& error) const override;
};

} // namespace vantelo
