#pragma once

#include "server/http/KindReplyInterceptor.h"

namespace vantelo {

// Decodes failed Plex requests: a 401 whose XML body holds an "error" element
// of code "1029" asks for the verification code (twoFactorRequired). Every
// other failure passes unchanged.
class PlexReplyInterceptor : public KindReplyInterceptor {
public:
    PlexReplyInterceptor() : KindReplyInterceptor(MusicServerType::plex) {}

    std::optional<HttpError> checkFailure(const HttpError& error) const override;
};

} // namespace vantelo
