#include "server/http/KindReplyInterceptor.h"

#include "core/logging/Log.h"

namespace vantelo {

QCoro::Task<HttpResponse> KindReplyInterceptor::onResponse(HttpResponse response)
{
    if (response.request.extras.isOfType(m_kind)) {
        if (auto refusal = checkReply(response))
            throw *refusal;
    }
    co_return response;
}

QCoro::Task<HttpResponse> KindReplyInterceptor::onError(HttpError error)
{
    if (error.request().extras.isOfType(m_kind)) {
        if (auto refusal = checkFailure(error))
            throw *refusal;
    }
    throw error;
    co_return HttpResponse{};
}

void KindReplyInterceptor::logFailure(const QString& kindLabel, const HttpError& error)
{
    const auto& response = error.response();
    const QString status = response ? QString::number(response->statusCode) : QStringLiteral("null");
    logDebug(kindLabel + QStringLiteral(" Error [") + QString::fromLatin1(error.request().method) + QStringLiteral("] ")
             + error.request().url.path() + QStringLiteral(" [") + status + u']');
}

} // namespace vantelo
