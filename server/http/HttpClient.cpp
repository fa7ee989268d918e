/*
 * Sends HTTP requests through Qt and hands back either a whole reply or a stream, with failures
 * thrown as HttpError. get, post, put and del lead into send, which runs the request past the
 * interceptors, lets transmit do the exchange and runs the outcome past them again; stream skips
 * the interceptors. transmit and stream both follow the proxy rule and may repeat the request once
 * on a second, direct network when the proxy could not be reached. Running coroutines hold the
 * client, so a shared_ptr must own it.
 */
#include "server/http/HttpClient.h"

#include "server/http/ProxyRule.h"
#include "server/http/ReplySizeLimit.h"
#include "server/http/ReplyWait.h"

#include <QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <algorithm>
#include <variant>

namespace vantelo {

namespace {

// Server sessions are explicit (Audio Station's cookie header is built from
// the credentials); a jar would add stored cookies to every request.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Asked only when no status came in, so Qt's codes for HTTP statuses are left to default. Failures
// at the proxy count as connection errors like those at the server, except a proxy timeout, which
// is a timeout.
HttpErrorKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError: return HttpErrorKind::connectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError: return HttpErrorKind::connectionTimeout;
    case QNetworkReply::SslHandshakeFailedError: return HttpErrorKind::badCertificate;
    case QNetworkReply::OperationCanceledError: return HttpErrorKind::cancel;
    default: return HttpErrorKind::unknown;
    }
}

QString errorName(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

HttpHeaders headersOf(const QNetworkReply& reply)
{
    HttpHeaders headers;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        // Qt joins repeated Set-Cookie lines with "\n"; keep them apart.
        if (name.compare("set-cookie", Qt::CaseInsensitive) == 0) {
            for (const QByteArray& line : value.split('\n'))
                headers.add(name, line);
        } else {
            headers.add(name, value);
        }
    }
    return headers;
}

// Through an HTTP proxy the only connection Qt opens is the proxy's: a
// refused or unknown host there is the proxy's (Qt reports a dead proxy as
// "ConnectionRefusedError"), before anything was sent on.
bool failedAtProxy(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::UnknownProxyError: return true;
    default: return false;
    }
}

std::unique_ptr<QNetworkAccessManager> newNetwork()
{
    auto network = std::make_unique<QNetworkAccessManager>();
    network->setCookieJar(new NoCookieJar(network.get()));
    // A redirect comes back as a reply of its own instead of being followed.
    network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return network;
}

bool sendsNoBody(const QByteArray& method, const QByteArray& payload)
{
    return payload.isEmpty() && (method == "GET" || method == "HEAD" || method == "DELETE");
}

} // namespace

// shared_from_this in send, transmit and stream throws unless a shared_ptr owns the client, which
// this way of making one ensures.
std::shared_ptr<HttpClient> HttpClient::create(HttpClientOptions options)
{
    return std::shared_ptr<HttpClient>(new HttpClient(std::move(options)));
}

HttpClient::HttpClient(HttpClientOptions options)
    : m_options(std::move(options)), m_network(newNetwork())
{
    m_network->setProxyFactory(new ProxyRuleFactory(m_options.proxyRule));
}

// True only for a list that starts with a proxy and has a direct entry later on: HTTP proxy then
// NoProxy gives true, while NoProxy then HTTP proxy, or a lone proxy, gives false. The size check
// also keeps first() off an empty list.
bool HttpClient::ruleFallsBackDirectly() const
{
    if (!m_options.proxyRule)
        return false;
    const QList<QNetworkProxy> proxies = proxiesForRule(m_options.proxyRule());
    return proxies.size() > 1 && proxies.first().type() != QNetworkProxy::NoProxy
           && std::any_of(proxies.begin() + 1, proxies.end(),
                          [](const QNetworkProxy& proxy) { return proxy.type() == QNetworkProxy::NoProxy; });
}

// Both halves are needed: a status shows that something answered, so the request may have gone on
// and must not be repeated.
bool HttpClient::failedReachingProxy(const QNetworkReply& reply)
{
    return failedAtProxy(reply.error()) && !reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

HttpClient::~HttpClient() = default;

// Interceptors run in the order they were added, for requests and for outcomes alike; the order is
// not reversed on the way back.
void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

QCoro::Task<HttpResponse> HttpClient::get(const QUrl& url, const HttpHeaders& headers, RequestExtras extras)
{
    return send(HttpRequest::get(url).withHeaders(headers).withExtras(std::move(extras)));
}

QCoro::Task<HttpResponse> HttpClient::post(const QUrl& url, RequestBody body, const HttpHeaders& headers,
                                           RequestExtras extras)
{
    return send(HttpRequest::post(url, std::move(body)).withHeaders(headers).withExtras(std::move(extras)));
}

QCoro::Task<HttpResponse> HttpClient::put(const QUrl& url, RequestBody body, const HttpHeaders& headers,
                                          RequestExtras extras)
{
    return send(HttpRequest::put(url, std::move(body)).withHeaders(headers).withExtras(std::move(extras)));
}

QCoro::Task<HttpResponse> HttpClient::del(const QUrl& url, const HttpHeaders& headers, RequestExtras extras)
{
    return send(HttpRequest::del(url).withHeaders(headers).withExtras(std::move(extras)));
}

// Carries the result as a variant, so an error moves along the chain like a reply and leaves as an
// exception at the end. Only HttpError is handled so; another exception ends send at once.
QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    const auto keepAlive = shared_from_this();
    // A copy, so that addInterceptor during a wait neither upsets the loops nor brings in an
    // interceptor that sees only half of the exchange.
    const auto chain = m_interceptors;
    std::variant<HttpResponse, HttpError> outcome = HttpResponse{};
    bool rejectedEarly = false;
    for (const auto& interceptor : chain) {
        try {
            request = co_await interceptor->onRequest(std::move(request));
        } catch (const HttpError& error) {
            outcome = error;
            // The request is not sent, but the loop over the outcome still shows the error to
            // every interceptor, including those whose onRequest was not reached.
            rejectedEarly = true;
            break;
        }
    }
    if (!rejectedEarly) {
        try {
            outcome = co_await transmit(request);
        } catch (const HttpError& error) {
            outcome = error;
        }
    }
    // Each interceptor gets what the one before made of the outcome: if the first throws from
    // onResponse, the second is called with onError, and one that returns a response from onError
    // turns the failure into a success for the rest.
    for (const auto& interceptor : chain) {
        try {
            if (auto* response = std::get_if<HttpResponse>(&outcome))
                outcome = co_await interceptor->onResponse(std::move(*response));
            else
                outcome = co_await interceptor->onError(std::get<HttpError>(outcome));
        } catch (const HttpError& error) {
            outcome = error;
        }
    }
    if (auto* error = std::get_if<HttpError>(&outcome))
        throw *error;
    co_return std::get<HttpResponse>(std::move(outcome));
}

// Changes the caller's request: a default content type set here also shows in the request that
// replies and errors carry.
QNetworkReply* HttpClient::start(HttpRequest& request, bool direct)
{
    QNetworkAccessManager* network = m_network.get();
    if (direct) {
        // Made at the first direct attempt and kept for later ones; it gets no rule factory, so
        // the proxy rule does not apply to it.
        if (!m_directNetwork) {
            m_directNetwork = newNetwork();
            m_directNetwork->setProxy(QNetworkProxy::NoProxy);
        }
        network = m_directNetwork.get();
    }
    if (!request.body.isEmpty() && !request.headers.contains("content-type"))
        request.headers.set("content-type", request.body.defaultContentType());
    QNetworkRequest wire(request.url);
    for (const auto& [name, value] : request.headers.fields())
        wire.setRawHeader(name, value);
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Turns Qt's own transfer timeout off; the deadlines in transmit and stream decide instead.
    wire.setTransferTimeout(0);
    // Encoded after the default content type is set, because encode is given the header's value.
    const QByteArray payload = request.body.encode(request.headers.valueOr("content-type"));
    // As a custom verb HEAD would wait for the body its Content-Length announces.
    if (request.method == "HEAD" && payload.isEmpty())
        return network->head(wire);
    return sendsNoBody(request.method, payload) ? network->sendCustomRequest(wire, request.method)
                                                : network->sendCustomRequest(wire, request.method, payload);
}

HttpResponse HttpClient::responseHead(const HttpRequest& request, const QNetworkReply& reply)
{
    HttpResponse response;
    response.request = request;
    response.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.reasonPhrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    response.headers = headersOf(reply);
    return response;
}

HttpError HttpClient::transportFailure(const HttpRequest& request, const QNetworkReply& reply, bool timedOut,
                                       bool idle) const
{
    // The client's own deadlines come before the reply's error code, so an expired one is reported
    // as idle or timed out rather than by whatever code Qt holds.
    if (idle)
        return HttpError::idle(request, std::nullopt, m_options.idleTimeout);
    if (timedOut) {
        return HttpError(HttpErrorKind::connectionTimeout, request, std::nullopt,
                         QStringLiteral("Connection timed out after %1 ms").arg(m_options.connectTimeout.count()));
    }
    // Qt's own error text names the whole address, query and all; ours never does.
    const QNetworkReply::NetworkError code = reply.error();
    return HttpError(kindOf(code), request, std::nullopt, errorName(code) + QStringLiteral(" (") + request.describe() + u')');
}

HttpError HttpClient::sizeFailure(const HttpRequest& request) const
{
    return HttpError(HttpErrorKind::unknown, request, std::nullopt,
                     QStringLiteral("Reply larger than %1 bytes (%2)").arg(m_options.maxReplyBytes).arg(request.describe()));
}

HttpError HttpClient::statusFailure(HttpResponse response)
{
    const QString message = QStringLiteral("Http status error [%1]").arg(response.statusCode);
    // Copied out first: the constructor call below moves response, and the request inside it with
    // it.
    HttpRequest request = response.request;
    return HttpError(HttpErrorKind::badResponse, std::move(request), std::move(response), message);
}

QCoro::Task<HttpResponse> HttpClient::transmit(HttpRequest request)
{
    const auto keepAlive = shared_from_this();
    // Runs twice at most: on the second pass direct is true, so mayGoDirect is false and the
    // continue is not taken.
    for (bool direct = false;; direct = true) {
        // The rule is read before the wait: whoever supplies it may be gone
        // by the time the reply is in (the client outlives its owner then).
        const bool mayGoDirect = !direct && ruleFallsBackDirectly();
        OwnedReply reply(start(request, direct), keepAlive);
        QNetworkReply* raw = reply.get();
        // The watchers are declared after the reply they point to and so are destroyed before it,
        // on a continue or a throw too.
        ConnectDeadline deadline(raw, m_options.connectTimeout);
        IdleDeadline idle(raw, m_options.idleTimeout);
        ReplySizeLimit sizeLimit(raw, m_options.maxReplyBytes);
        if (!raw->isFinished())
            co_await raw;
        deadline.disarm();
        idle.disarm();
        // Repeats only what never got past the proxy; an expired deadline is reported instead of
        // starting a second wait.
        if (mayGoDirect && !deadline.expired() && !idle.expired() && failedReachingProxy(*raw))
            continue;
        if (idle.expired())
            throw transportFailure(request, *raw, false, true);
        if (sizeLimit.exceeded())
            throw sizeFailure(request);
        // Judged by the status, not by Qt's error: a 404 also sets an error code in Qt, yet it has
        // a status and goes on to statusFailure with its body.
        if (deadline.expired() || !raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            throw transportFailure(request, *raw, deadline.expired());
        HttpResponse response = responseHead(request, *raw);
        response.body = raw->readAll();
        if (!response.isSuccess())
            throw statusFailure(std::move(response));
        co_return response;
    }
}

QCoro::Task<std::unique_ptr<HttpStream>> HttpClient::stream(HttpRequest request)
{
    const auto keepAlive = shared_from_this();
    for (bool direct = false;; direct = true) {
        const bool mayGoDirect = !direct && ruleFallsBackDirectly();
        OwnedReply reply(start(request, direct), keepAlive);
        QNetworkReply* raw = reply.get();
        ConnectDeadline deadline(raw, m_options.connectTimeout);
        // Until the head is in; the body has its own (see HttpStream).
        IdleDeadline idle(raw, m_options.idleTimeout);
        // Checked again after each wake-up, since news of the reply need not be its head. A failed
        // connection ends the loop by finishing without a status.
        while (!raw->isFinished() && !raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            co_await ReplyNews(raw);
        deadline.disarm();
        idle.disarm();
        if (mayGoDirect && raw->isFinished() && !deadline.expired() && !idle.expired() && failedReachingProxy(*raw))
            continue;
        if (idle.expired())
            throw transportFailure(request, *raw, false, true);
        if (deadline.expired() || !raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            throw transportFailure(request, *raw, deadline.expired());
        HttpResponse head = responseHead(request, *raw);
        // The body of a failed reply is read whole here, under the size limit, so the thrown error
        // carries it as one from transmit does.
        if (!head.isSuccess()) {
            ReplySizeLimit sizeLimit(raw, m_options.maxReplyBytes);
            if (!raw->isFinished())
                co_await raw;
            if (sizeLimit.exceeded())
                throw sizeFailure(request);
            head.body = raw->readAll();
            throw statusFailure(std::move(head));
        }
        // The reply moves into the stream together with its hold on the client, so reading can go
        // on after this coroutine has ended and the caller has dropped the client.
        co_return std::unique_ptr<HttpStream>(new HttpStream(std::move(head), std::move(reply), m_options.idleTimeout));
    }
}

} // namespace vantelo
