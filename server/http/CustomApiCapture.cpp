#include "server/http/CustomApiCapture.h"

#include "core/settings/CustomApiConfig.h"
#include "server/http/CustomApiExchange.h"

namespace vantelo {

CustomApiCapture::CustomApiCapture(std::function<QString()> lyricUrl) : m_lyricUrl(std::move(lyricUrl))
{
    if (!m_lyricUrl) {
        m_lyricUrl = [] {
            return customApiConfigHolder().isLoaded() ? customApiConfig().lyricUrl.value_or(QString()) : QString();
        };
    }
}

bool CustomApiCapture::concerns(const HttpRequest& request) const
{
    const QString lyricUrl = m_lyricUrl();
    return !lyricUrl.isEmpty() && request.url.toString().contains(lyricUrl);
}

QCoro::Task<HttpResponse> CustomApiCapture::onResponse(HttpResponse response)
{
    if (concerns(response.request))
        CapturedCustomApiExchange::instance().keep(CustomApiExchange::fromResponse(response));
    co_return response;
}

QCoro::Task<HttpResponse> CustomApiCapture::onError(HttpError error)
{
    if (concerns(error.request()))
        CapturedCustomApiExchange::instance().keep(CustomApiExchange::fromError(error));
    throw error;
    co_return HttpResponse{};
}

} // namespace vantelo
