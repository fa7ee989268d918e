/*
 * Classifies a failed request by the server's own error, if the reply had one, so that callers can
 * choose between a fallback and giving up. The groups overlap: missingParameter, for example,
 * counts as a refused token form, refused parameters and an error reply.
 */
#include "server/subsonic/SubsonicMethodErrors.h"

#include "server/http/HttpError.h"

namespace vantelo {

bool isMissingMethod(const HttpError& error)
{
    const auto& info = error.error();
    // The HTTP status decides only when there is no server error; a 404 that carries an error of
    // another type is not a missing method.
    if (!info)
        return error.statusCode() == 404;
    return info->type() == MSExceptionType::notFound
           || (info->type() == MSExceptionType::serverError && info->code() == QStringLiteral("SU_0"));
}

bool refusesTokenForm(const HttpError& error)
{
    const auto& info = error.error();
    return info
           && (info->type() == MSExceptionType::unsupportedAuthenticationMethod
               || info->type() == MSExceptionType::missingParameter);
}

bool refusesParameters(const HttpError& error)
{
    // Without a server error, as after a transport failure, the answer is false.
    const auto& info = error.error();
    return info
           && (info->type() == MSExceptionType::missingParameter || info->type() == MSExceptionType::serverError);
}

bool isErrorReply(const HttpError& error)
{
    const auto& info = error.error();
    return info && info->type() != MSExceptionType::notFound && info->type() != MSExceptionType::unknown
           && info->type() != MSExceptionType::responseParseError;
}

} // namespace vantelo
