/*
 * Answers a redirect error by sending the request again to the new address, in a loop that lasts
 * until a reply succeeds, an error is no followable redirect, or the hop limit is reached. Each
 * round derives the next request from the one that just failed, so credentials dropped at one hop
 * stay dropped at the hops after it, even if a later address leads back to the first server.
 */
#include "server/http/RedirectInterceptor.h"

#include "core/logging/Log.h"
#include "server/http/QueryItems.h"

#include <QSet>

namespace vantelo {

namespace {

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QStringLiteral("https") ? 443 : 80)
                  == b.port(b.scheme() == QStringLiteral("https") ? 443 : 80);
}

// Header and query names that carry credentials of some server kind.
const QSet<QByteArray>& credentialHeaderNames()
{
    static const QSet<QByteArray> names = {"authorization", "cookie", "x-plex-token", "x-nd-authorization",
                                           "x-emby-token", "x-emby-authorization", "x-mediabrowser-token"};
    return names;
}

const QSet<QString>& credentialQueryNames()
{
    static const QSet<QString> names = {
        QStringLiteral("u"),        QStringLiteral("t"),       QStringLiteral("s"),
        QStringLiteral("p"),        QStringLiteral("api_key"), QStringLiteral("x-plex-token"),
        QStringLiteral("_sid"),     QStringLiteral("token"),   QStringLiteral("pw"),
        QStringLiteral("username"), QStringLiteral("password"), QStringLiteral("passwd"),
        QStringLiteral("account")};
    return names;
}

void dropCredentials(HttpRequest& request)
{
    for (const QByteArray& name : credentialHeaderNames())
        request.headers.remove(name);
    // The request's own credential fields may use names outside the fixed list, so they are
    // removed by name too. Content-Type stays because it describes the body. This must run before
    // credentialHeader is reset below.
    if (request.extras.credentialHeader) {
        for (const auto& field : request.extras.credentialHeader->fields()) {
            if (field.first.compare("content-type", Qt::CaseInsensitive) != 0)
                request.headers.remove(field.first);
        }
    }
    QueryItems kept;
    for (const auto& item : queryItemsOf(request.url)) {
        if (!credentialQueryNames().contains(item.first.toLower()))
            kept << item;
    }
    QUrl bare = request.url;
    // withQuery appends, so the old query has to go first or the dropped items would remain in the
    // URL.
    bare.setQuery(QString());
    request.url = withQuery(bare, kept);
    request.extras.credentialHeader.reset();
    request.extras.credentialData.reset();
    request.extras.tokenRefresh.reset();
    request.credentialsDropped = true;
}

} // namespace

RedirectInterceptor::RedirectInterceptor(std::shared_ptr<HttpClient> retryClient)
    : m_retryClient(std::move(retryClient))
{
}

std::optional<HttpRequest> RedirectInterceptor::followUp(const HttpError& error)
{
    const auto& response = error.response();
    if (!response || !isRedirectStatus(response->statusCode))
        return std::nullopt;
    const auto location = response->headers.value("location");
    if (!location || location->isEmpty())
        return std::nullopt;
    const HttpRequest& previous = error.request();
    const QUrl target = previous.url.resolved(QUrl::fromEncoded(*location));
    // Dropping the credentials would not be enough here, as the rest of the request would still
    // travel unencrypted. The caller receives the redirect error itself.
    if (previous.url.scheme() == QStringLiteral("https") && target.scheme() != QStringLiteral("https")) {
        logWarning(QStringLiteral("不跟随从 https 到 http 的重定向: ") + previous.describe());
        return std::nullopt;
    }
    HttpRequest next = previous;
    next.url = target;
    if (!sameOrigin(previous.url, target))
        dropCredentials(next);
    return next;
}

QCoro::Task<HttpResponse> RedirectInterceptor::onError(HttpError error)
{
    HttpError current = error;
    for (int hops = 0;; ++hops) {
        std::optional<HttpRequest> next = followUp(current);
        if (!next) {
            if (hops == 0)
                throw error;
            throw current;
        }
        // With a limit of 5, hops 0 to 4 each send a request; if the fifth one is redirected
        // again, hops is 5 and the loop ends here. A limit of 0 fails at the first redirect.
        if (hops >= next->maxRedirects) {
            throw HttpError(HttpErrorKind::unknown, current.request(), current.response(),
                            QStringLiteral("Maximum redirects exceeded (%1)").arg(next->maxRedirects));
        }
        try {
            co_return co_await m_retryClient->transmit(std::move(*next));
        } catch (const HttpError& repeated) {
            // Only stored here, because a coroutine cannot co_await inside a catch handler; the
            // next round decides whether to follow it or throw it.
            current = repeated;
        }
    }
}

} // namespace vantelo
