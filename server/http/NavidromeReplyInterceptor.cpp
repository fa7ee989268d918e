/*
 * Turns a failed Navidrome request into a typed refusal, or returns nothing so that the failure
 * goes on as it was. Without a reply there is nothing to decode.
 */
#include "server/http/NavidromeReplyInterceptor.h"

#include "core/text/NestingDepth.h"

namespace vantelo {

std::optional<HttpError> NavidromeReplyInterceptor::checkFailure(const HttpError& error) const
{
    logFailure(QStringLiteral("Navidrome"), error);
    const auto& response = error.response();
    if (!response)
        return std::nullopt;
    // Decided by the status alone, before the body is parsed, so an "error" text in a 401 does not
    // replace this message.
    if (response->statusCode == 401)
        return HttpError::refusal(error.request(), response, MSErrorInfo(MSExceptionType::invalidUsernameOrPassword),
                                  QStringLiteral("Invalid username or password"));
    // The error value is printed recursively: the depth is refused first.
    const auto body = parseJsonOrDiscarded<nlohmann::json>(
        std::string_view(response->body.constData(), size_t(response->body.size())));
    if (body.is_object() && body.contains("error")) {
        const auto& text = body["error"];
        // A string is shown without its JSON quotes; another value as JSON text, so
        // {"error":{"code":5}} gives the message {"code":5}.
        const QString message = QString::fromStdString(text.is_string() ? text.get<std::string>() : text.dump());
        return HttpError::refusal(error.request(), response, MSErrorInfo(MSExceptionType::unknown), message);
    }
    return std::nullopt;
}

} // namespace vantelo
