#include "server/http/NavidromeReplyInterceptor.h"

#include "core/logging/Log.h"

namespace vantelo {

std::optional<HttpError> NavidromeReplyInterceptor::checkFailure(const HttpError& error)
{
    const auto& response = error.response();
    const QString status = response ? QString::number(response->statusCode) : QStringLiteral("null");
    logDebug(QStringLiteral("Navidrome Error [") + QString::fromLatin1(error.request().method) + QStringLiteral("] ")
             + error.request().url.path() + QStringLiteral(" [") + status + u']');
    if (!response)
        return std::nullopt;
    if (response->statusCode == 401)
        return HttpError::refusal(error.request(), response, MSErrorInfo(MSExceptionType::invalidUsernameOrPassword),
                                  QStringLiteral("Invalid username or password"));
    const auto body = nlohmann::json::parse(response->body.begin(), response->body.end(), nullptr, false);
    if (body.is_object() && body.contains("error")) {
        const auto& text = body["error"];
        const QString message = QString::fromStdString(text.is_string() ? text.get<std::string>() : text.dump());
        return HttpError::refusal(error.request(), response, MSErrorInfo(MSExceptionType::unknown), message);
    }
    return std::nullopt;
}

QCoro::Task<HttpResponse> NavidromeReplyInterceptor::onError(HttpError error)
{
    if (error.request().extras.isOfType(MusicServerType::navidrome)) {
        if (auto refusal = checkFailure(error))
            throw *refusal;
    }
    throw error;
    co_return HttpResponse{};
}

} // namespace vantelo
