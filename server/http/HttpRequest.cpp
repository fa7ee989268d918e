/*
 * Assembles requests and renders them for log lines; the with... methods change the request in
 * place and return it for chaining.
 */
#include "server/http/HttpRequest.h"

namespace vantelo {

HttpRequest HttpRequest::make(const QByteArray& method, const QUrl& url, RequestBody body)
{
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = std::move(body);
    return request;
}

HttpRequest& HttpRequest::withHeaders(const HttpHeaders& added)
{
    headers.merge(added);
    return *this;
}

HttpRequest& HttpRequest::withExtras(RequestExtras added)
{
    // Replaces the extras as a whole, unlike withHeaders(), which merges by name.
    extras = std::move(added);
    return *this;
}

QString HttpRequest::describe() const
{
    // An address without a path, such as one ending at the host, shows as "GET /".
    const QString path = url.path(QUrl::FullyEncoded);
    return QString::fromLatin1(method) + u' ' + (path.isEmpty() ? QStringLiteral("/") : path);
}

} // namespace vantelo
