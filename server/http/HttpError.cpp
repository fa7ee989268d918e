/*
 * Builds the error a failed request is thrown as, and the texts made from it. The factories feed
 * the one constructor, which stores the parts and then renders them once through describe().
 * Request text put into messages comes from HttpRequest::describe(), so it shows method and path
 * but no query.
 */
#include "server/http/HttpError.h"

namespace vantelo {

QString httpErrorKindName(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::connectionTimeout: return QStringLiteral("connectionTimeout");
    case HttpErrorKind::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpErrorKind::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpErrorKind::badCertificate: return QStringLiteral("badCertificate");
    case HttpErrorKind::badResponse: return QStringLiteral("badResponse");
    case HttpErrorKind::cancel: return QStringLiteral("cancel");
    case HttpErrorKind::connectionError: return QStringLiteral("connectionError");
    case HttpErrorKind::unknown: return QStringLiteral("unknown");
    }
    // Reached only by a value outside the enumerators; with no default above, a compiler can warn
    // when a new kind has no case.
    return QStringLiteral("unknown");
}

HttpError::HttpError(HttpErrorKind kind, HttpRequest request, std::optional<HttpResponse> response, QString message,
                     std::optional<MSErrorInfo> error)
    : m_kind(kind)
    , m_request(std::move(request))
    , m_response(std::move(response))
    , m_message(std::move(message))
    , m_error(std::move(error))
{
    // Rendered last, since describe() reads the members set above. what() is noexcept and returns
    // a pointer into these bytes, so they must live as long as the error.
    m_what = describe().toUtf8();
}

HttpError HttpError::refusal(const HttpRequest& request, std::optional<HttpResponse> response, MSErrorInfo error,
                             QString message)
{
    return HttpError(HttpErrorKind::unknown, request, std::move(response), std::move(message), std::move(error));
}

HttpError HttpError::idle(const HttpRequest& request, std::optional<HttpResponse> response,
                          std::chrono::milliseconds timeout)
{
    // The request text goes in last, so an escape in its path such as %20 is not taken for a place
    // marker. GET /a after 30 s gives "Nothing received for 30000 ms (GET /a)".
    return HttpError(HttpErrorKind::receiveTimeout, request, std::move(response),
                     QStringLiteral("Nothing received for %1 ms (%2)").arg(timeout.count()).arg(request.describe()));
}

std::optional<int> HttpError::statusCode() const
{
    return m_response ? std::optional<int>(m_response->statusCode) : std::nullopt;
}

bool HttpError::isNetworkFailure() const
{
    switch (m_kind) {
    case HttpErrorKind::connectionTimeout:
    case HttpErrorKind::sendTimeout:
    // Counts even when a reply is attached, as when a body falls silent after its headers came.
    case HttpErrorKind::receiveTimeout:
    case HttpErrorKind::connectionError: return true;
    default: return false;
    }
}

QString HttpError::describe() const
{
    QString text = QStringLiteral("HttpError [") + httpErrorKindName(m_kind) + QStringLiteral("]: ") + m_message;
    if (m_error)
        text += u' ' + m_error->toString();
    return text;
}

} // namespace vantelo
