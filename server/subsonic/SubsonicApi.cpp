/*
 * Builds and sends the requests to a Subsonic server, and keeps its sign-in form and status up to
 * date in the server's record. A request runs from request() through send() to a parsed reply,
 * with call() and callOptional() wrapping that path; stream and cover addresses are built here but
 * not fetched. The sign-in form lives in the credentials of the config and is read anew whenever a
 * query is built, so once ping() has switched it, later requests follow.
 */
#include "server/subsonic/SubsonicApi.h"

#include "core/async/OffMainThread.h"
#include "core/logging/Log.h"
#include "server/clients/ServerApiFactory.h"
#include "server/core/addresses/LineChoice.h"
#include "server/http/HttpError.h"
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpClient.h"
#include "server/http/SessionRenewal.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"
#include "server/subsonic/PasswordFormNotice.h"
#include "server/subsonic/SubsonicMethodErrors.h"
#include "server/subsonic/SubsonicUrls.h"

#include <QTimeZone>

namespace vantelo {

namespace {

// The time of the last scan as Navidrome reports it: milliseconds since 1970
// or an ISO 8601 date-time.
std::optional<QDateTime> scanTime(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // The number test comes first: "1000" is read as one second after the epoch, while text with
    // dashes or colons fails it and goes on to the ISO parser. Text that is neither gives no time.
    bool isNumber = false;
    const qint64 millis = text->toLongLong(&isNumber);
    if (isNumber)
        return QDateTime::fromMSecsSinceEpoch(millis).toLocalTime();
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    return parsed.isValid() ? std::optional<QDateTime>(parsed.toLocalTime()) : std::nullopt;
}

} // namespace

// The renewal object shared by the requests built here yields no headers, since the sign-in
// travels in the query.
SubsonicApi::SubsonicApi(ServerConfig& config, ServerHttpClients http)
    : MusicServerApi(config, std::move(http)),
      m_renewal(std::make_shared<SessionRenewal>(
          []() -> QCoro::Task<std::optional<HttpHeaders>> { co_return std::nullopt; }))
{
}

SubsonicApi::~SubsonicApi() = default;

void installSubsonicApi(ServerApiFactories& factories)
{
    factories.set(MusicServerType::subsonic, [](ServerConfig& config, const ServerHttpClients& http) {
        return std::make_unique<SubsonicApi>(config, http);
    });
}

TokenRefresher SubsonicApi::tokenRefresher()
{
    return []() -> QCoro::Task<std::optional<AuthHeaders>> { co_return std::nullopt; };
}

QueryItems SubsonicApi::parameter(const QString& key, const QString& value) { return {{key, value}}; }

// Computed afresh on each call, so a changed sign-in form takes effect with the next request.
// Without credentials the query is empty and the request goes out unauthenticated.
QueryItems SubsonicApi::authQuery() const
{
    const ServerCredentials* credentials = currentCredentials(config());
    return credentials ? authQueryFor(*credentials, MusicServerType::subsonic) : QueryItems();
}

HostCheckRequest SubsonicApi::hostCheckRequest() const
{
    HostCheckRequest check{QStringLiteral("rest/ping"), {}};
    for (const auto& [key, value] : authQuery())
        check.query.append({key, value});
    return check;
}

// No separator is added, so `base` must already end with a slash.
QString SubsonicApi::methodUrl(const QString& base, const QString& method) const
{
    return base + QStringLiteral("rest/") + method;
}

HttpRequest SubsonicApi::request(const QString& method, const QueryItems& parameters, AuthPlace place,
                                 const QByteArray& httpMethod)
{
    // With the parameter id=7, `after` gives id=7 and then the authentication, `before` the
    // reverse. `none` leaves the parameters as they are, so a caller that has placed the
    // authentication itself does not send it twice.
    QueryItems query = parameters;
    if (place == AuthPlace::before)
        query = authQuery() + parameters;
    else if (place == AuthPlace::after)
        query = parameters + authQuery();
    HttpRequest request = HttpRequest::make(httpMethod, withQuery(QUrl(methodUrl(baseUrl(), method)), query));
    request.extras = requestExtra(config(), m_renewal);
    return request;
}

QCoro::Task<SubsonicReply> SubsonicApi::send(HttpRequest request)
{
    const HttpResponse response = co_await guarded(http().main->send(std::move(request)));
    // Library pages run to megabytes: read on a worker, not the main loop.
    // Only the body goes there (the response also holds the request's extras).
    QCoro::Task<SubsonicReply> reading =
        offMainThread([type = response.contentType(), body = response.body] { return SubsonicReply::fromBody(type, body); });
    co_return co_await guarded(std::move(reading));
}

QCoro::Task<SubsonicReply> SubsonicApi::call(QString method, QueryItems parameters, AuthPlace place)
{
    co_return co_await send(request(method, parameters, place));
}

QCoro::Task<std::optional<SubsonicReply>> SubsonicApi::callOptional(QString method, QueryItems parameters)
{
    try {
        // The method is copied, not moved, because the log line below still needs it.
        co_return co_await call(method, std::move(parameters));
    } catch (const HttpError& error) {
        if (!isMissingMethod(error))
            throw;
        logInfo(QStringLiteral("服务器不支持 ") + method);
    }
    co_return std::nullopt;
}

// ---- ping and login

QCoro::Task<void> SubsonicApi::pingAt(QString base)
{
    HttpRequest ping = HttpRequest::get(withQuery(QUrl(methodUrl(base, QStringLiteral("ping"))), authQuery()));
    // The extras get just the server type here, whereas request() derives them from the config and
    // the renewal object.
    ping.extras.type = MusicServerType::subsonic;
    co_await guarded(http().main->send(std::move(ping)));
}

// Login has no request of its own: it is a ping of the address in use, with the same fallbacks.
QCoro::Task<bool> SubsonicApi::login() { co_return co_await ping(); }

QCoro::Task<bool> SubsonicApi::ping(std::optional<QString> url)
{
    const QString base = url.value_or(baseUrl());
    std::optional<HttpError> failure;
    try {
        co_await pingAt(base);
    } catch (const HttpError& error) {
        // Kept for later because C++ forbids co_await inside a catch handler, and both ways of
        // recovering below have to await.
        failure = error;
    }
    if (!failure) {
        if (!url)
            setLineChosen(true);
        co_return true;
    }

    // The line counts as not chosen while the addresses are tried and is marked chosen again once
    // one is found. If none is found, the failure of the first ping is what the caller sees.
    if (failure->isNetworkFailure() && config().hosts.size() > 1) {
        setLineChosen(false);
        // The probe is pingAt(), not ping(), so a failing address does not start another line
        // choice or a switch of the sign-in form.
        AccessLineCheck check = [this](const QString& address) { return pingAt(address); };
        const auto line = co_await guarded(choosePreferredLine(*this, std::move(check)));
        if (!line)
            throw *failure;
        setLineChosen(true);
        co_return true;
    }

    // Only the server's own refusal of the token form switches: a network
    // failure says nothing about the server.
    ServerCredentials* credentials = currentCredentials(config());
    // Credentials already in the password form end here with the original failure, so the switch
    // is tried at most once.
    if (!credentials || credentials->useLegacyAuth || !refusesTokenForm(*failure))
        throw *failure;
    logInfo(QStringLiteral("SubsonicService: try legacy login"));
    // Has to be set before the retry is built, because authQuery() reads these credentials.
    credentials->useLegacyAuth = true;
    // Kept with the record, so the user hears of it once and later runs
    // start in the password form.
    if (const ClientDevice* device = config().device())
        device->notifyChanged();
    showPasswordFormNotice(base);
    HttpRequest retry = HttpRequest::get(withQuery(QUrl(methodUrl(base, QStringLiteral("ping"))), authQuery()));
    retry.extras = requestExtra(config(), m_renewal);
    co_await guarded(http().main->send(std::move(retry)));
    // The mark belongs to the address in use, so a ping of an explicit `url` leaves it alone.
    if (!url)
        setLineChosen(true);
    co_return true;
}

// ---- server status

QCoro::Task<MusicServerInfo> SubsonicApi::getServerStatus()
{
    ScanStatus scan;
    // Zero stands when the scan reply has no payload; a server lacking the method gets no count at
    // all, and otherwise the reported number is used.
    scan.count = 0;
    MusicServerInfo info;
    const auto scanReply = co_await callOptional(QStringLiteral("getScanStatus"));
    if (!scanReply) {
        // A server without scan reports still has a status, just no count.
        scan.count = std::nullopt;
    } else if (const XmlNode payload = scanReply->payload()) {
        XmlReplyFields fields(payload);
        scan.count = fields.integer("count", 0);
        scan.scanning = fields.equals("scanning", "true");
        if (scanReply->type() == QStringLiteral("navidrome"))
            scan.lastScan = scanTime(fields.text("lastScan"));
    }
    info.scanStatus = scan;

    // Unlike the scan report this ping is required: if it fails, the exception leaves before the
    // config is touched and the previous status stays.
    const SubsonicReply ping = co_await call(QStringLiteral("ping"));
    info.type = ping.type();
    if (!ping.serverVersion().isEmpty())
        info.serverVersion = ping.serverVersion();

    // Stored before the notification, so whoever reacts to it finds the new status in the record.
    config().info = info;
    if (const ClientDevice* device = config().device())
        device->notifyChanged();
    co_return info;
}

// ---- addresses

QString SubsonicApi::streamUrl(const StreamRequest& stream)
{
    // The address holds the authentication as it is now; one built before a switch to the password
    // form keeps the token form.
    QueryItems query = subsonicStreamParameters(stream.itemId.text(), stream.format, stream.quality, stream.estimateContentLength);
    query += authQuery();
    return withQuery(QUrl(methodUrl(baseUrl(), QStringLiteral("stream"))), query).toString(QUrl::FullyEncoded);
}

std::optional<QString> SubsonicApi::coverArtUrl(const CoverArtRequest& cover)
{
    QueryItems query = {{QStringLiteral("id"), subsonicCoverArtId(cover.itemId.text(), cover.type, cover.coverId)}};
    query += authQuery();
    return withQuery(QUrl(methodUrl(baseUrl(), QStringLiteral("getCoverArt"))), query).toString(QUrl::FullyEncoded);
}

} // namespace vantelo
