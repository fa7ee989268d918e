/*
 * Watches replies and errors on their way through the client and records those that match the
 * lyrics address, which is asked for anew each time, so a changed setting counts at once.
 */
#include "server/http/CustomApiCapture.h"

#include "server/http/CustomApiExchange.h"

namespace vantelo {

CustomApiCapture::CustomApiCapture(CapturedCustomApiExchange& kept, std::function<QString()> lyricUrl)
    : m_kept(kept), m_lyricUrl(std::move(lyricUrl))
{
}

bool CustomApiCapture::concerns(const HttpRequest& request) const
{
    const QString lyricUrl = m_lyricUrl();
    return !lyricUrl.isEmpty() && request.url.toString().contains(lyricUrl);
}

QCoro::Task<HttpResponse> CustomApiCapture::onResponse(HttpResponse response)
{
    if (concerns(response.request))
        m_kept.keep(CustomApiExchange::fromResponse(response));
    co_return response;
}

QCoro::Task<HttpResponse> CustomApiCapture::onError(HttpError error)
{
    if (concerns(error.request()))
        m_kept.keep(CustomApiExchange::fromError(error));
    throw error;
    // Not reached, but it makes the function a coroutine, so the error is thrown from the awaited
    // task.
    co_return HttpResponse{};
}

} // namespace vantelo
