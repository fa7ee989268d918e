/*
 * Turns a reply or an error into a plain record of one exchange and keeps the latest. fromResponse
 * and fromError share the request half; keep replaces the record and then signals.
 */
#include "server/http/CustomApiExchange.h"

#include "core/logging/SecretNames.h"

#include "server/http/HttpError.h"
#include "server/http/HttpResponse.h"

namespace vantelo {

namespace {

// Header fields as a map; repeated names join their values with ", ".
QMap<QString, QString> headerMap(const HttpHeaders& headers, bool maskSecrets = false)
{
    QMap<QString, QString> map;
    for (const auto& [name, value] : headers.fields()) {
        const QString key = QString::fromLatin1(name);
        const QString text = maskSecrets && isSecretHeader(name) ? QStringLiteral("***") : QString::fromUtf8(value);
        // insert replaces what the key held, so the earlier value is put in front: "a" and then
        // "b" under one name end as "a, b".
        map.insert(key, map.contains(key) ? map.value(key) + QStringLiteral(", ") + text : text);
    }
    return map;
}

CustomApiExchange fromRequest(const HttpRequest& request)
{
    CustomApiExchange exchange;
    exchange.url = request.url.toString();
    exchange.method = QString::fromLatin1(request.method);
    exchange.requestHeaders = headerMap(request.headers, true);
    return exchange;
}

} // namespace

CustomApiExchange CustomApiExchange::fromResponse(const HttpResponse& response)
{
    CustomApiExchange exchange = fromRequest(response.request);
    exchange.statusCode = response.statusCode;
    exchange.responseHeaders = headerMap(response.headers);
    exchange.body = QString::fromUtf8(response.body);
    return exchange;
}

CustomApiExchange CustomApiExchange::fromError(const HttpError& error)
{
    CustomApiExchange exchange = fromRequest(error.request());
    // Status and response headers stay unset, which is how a reader tells an error from a reply.
    exchange.body = error.describe();
    return exchange;
}

void CapturedCustomApiExchange::keep(CustomApiExchange exchange)
{
    m_last = std::move(exchange);
    // Emitted after the record is stored, so a directly connected slot reads the new one from
    // last().
    emit changed();
}

} // namespace vantelo
