/*
 * Applies the reply check of one kind of request and passes other kinds through untouched. Replies
 * go to checkReply() and errors to checkFailure(); a refusal from either is thrown in place of
 * what came in.
 */
#include "server/http/KindReplyInterceptor.h"

#include "core/async/OffMainThread.h"
#include "core/logging/Log.h"

namespace vantelo {

QCoro::Task<HttpResponse> KindReplyInterceptor::onResponse(HttpResponse response)
{
    if (!response.request.extras.isOfType(m_kind))
        co_return response;
    std::optional<HttpError> refusal;
    // The worker holds the check itself, so a chain dropped meanwhile frees
    // nothing it reads. One not owned by a chain checks in place.
    std::shared_ptr<const KindReplyInterceptor> check = weak_from_this().lock();
    // Small bodies skip the trip to a worker. Larger ones take it, so checkReply() must be able to
    // run on either thread.
    if (response.body.size() <= kCheckedInPlaceUpTo || !check) {
        refusal = checkReply(response);
    } else {
        QCoro::Task<std::optional<HttpError>> checking =
            offMainThread([check = std::move(check), response] { return check->checkReply(response); });
        refusal = co_await std::move(checking);
    }
    if (refusal)
        throw *refusal;
    co_return response;
}

QCoro::Task<HttpResponse> KindReplyInterceptor::onError(HttpError error)
{
    if (error.request().extras.isOfType(m_kind)) {
        if (auto refusal = checkFailure(error))
            throw *refusal;
    }
    // With no refusal found, the original error goes on to the next link.
    throw error;
    co_return HttpResponse{};
}

void KindReplyInterceptor::logFailure(const QString& kindLabel, const HttpError& error)
{
    const auto& response = error.response();
    const QString status = response ? QString::number(response->statusCode) : QStringLiteral("null");
    // Logs the path without its query. Label "Feed" with a 404 for GET /a gives "Feed Error [GET]
    // /a [404]"; without a reply the status reads "null".
    logDebug(kindLabel + QStringLiteral(" Error [") + QString::fromLatin1(error.request().method) + QStringLiteral("] ")
             + error.request().url.path() + QStringLiteral(" [") + status + u']');
}

} // namespace vantelo
