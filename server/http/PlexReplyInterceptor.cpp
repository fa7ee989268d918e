/*
 * Scans the XML body of a failed Plex request for the one error that asks for a verification code,
 * and hands back its message as a refusal.
 */
#include "server/http/PlexReplyInterceptor.h"

#include <QXmlStreamReader>

namespace vantelo {

std::optional<HttpError> PlexReplyInterceptor::checkFailure(const HttpError& error) const
{
    logFailure(QStringLiteral("Plex"), error);
    const auto& response = error.response();
    if (!response || response->statusCode != 401 || !response->body.startsWith("<?xml"))
        return std::nullopt;
    QXmlStreamReader xml(response->body);
    // Also ends at malformed XML, where atEnd turns true: a match before the break counts,
    // otherwise the failure passes. An "error" element with another code does not stop the search.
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

} // namespace vantelo
