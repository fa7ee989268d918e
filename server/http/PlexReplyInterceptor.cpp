#include "server/http/PlexReplyInterceptor.h"

#include "core/logging/Log.h"

#include <QXmlStreamReader>

namespace vantelo {

std::optional<HttpError> PlexReplyInterceptor::checkFailure(const HttpError& error)
{
    const auto& response = error.response();
    const QString status = response ? QString::number(response->statusCode) : QStringLiteral("null");
    logDebug(QStringLiteral("Plex Error [") + QString::fromLatin1(error.request().method) + QStringLiteral("] ")
             + error.request().url.path() + QStringLiteral(" [") + status + u']');
    if (!response || response->statusCode != 401 || !response->body.startsWith("<?xml"))
        return std::nullopt;
    QXmlStreamReader xml(response->body);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QStringLiteral("error"))
            continue;
        const auto attributes = xml.attributes();
        if (attributes.value(QStringLiteral("code")) == QStringLiteral("1029"))
            return HttpError::refusal(error.request(), response, MSErrorInfo(MSExceptionType::twoFactorRequired),
                                      attributes.value(QStringLiteral("message")).toString());
    }
    return std::nullopt;
}

QCoro::Task<HttpResponse> PlexReplyInterceptor::onError(HttpError error)
{
    if (error.request().extras.isOfType(MusicServerType::plex)) {
        if (auto refusal = checkFailure(error))
            throw *refusal;
    }
    throw error;
    co_return HttpResponse{};
}

} // namespace vantelo
