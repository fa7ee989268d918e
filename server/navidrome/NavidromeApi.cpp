/*
 * Talks to a Navidrome server over two request forms: native "api/" calls, which carry the login
 * in headers, and Subsonic "rest/" calls, which carry it in the query. Both go through the main
 * HTTP client with a session renewal attached, and the renewal gets new headers from refreshToken.
 * Logging in and refreshing both end in takeToken, which stores the token and its expiry and marks
 * the line as chosen. ping relies on that expiry to decide between a keepalive call and a new
 * login, and getServerStatus asks the server nothing until a line is chosen.
 */
#include "server/navidrome/NavidromeApi.h"

#include "core/time/Clock.h"
#include "server/clients/ServerApiFactory.h"
#include "server/core/addresses/LineChoice.h"
#include "server/http/HttpError.h"
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpClient.h"
#include "server/navidrome/AwaitBoth.h"
#include "server/navidrome/NavidromeReplies.h"
#include "server/records/ClientDevice.h"
#include "server/records/NavidromeToken.h"
#include "server/records/ServerConfig.h"
#include "server/subsonic/SubsonicUrls.h"

#include <QCoroTask>

namespace vantelo {

NavidromeApi::NavidromeApi(ServerConfig& config, ServerHttpClients http) : MusicServerApi(config, std::move(http)) {}

NavidromeApi::~NavidromeApi() = default;

void installNavidromeApi(ServerApiFactories& factories)
{
    // The API object keeps working on the given config, reading credentials from it and writing
    // tokens and server info back to it.
    factories.set(MusicServerType::navidrome, [](ServerConfig& config, const ServerHttpClients& http) {
        return std::make_unique<NavidromeApi>(config, http);
    });
}

// ---- request forms

QueryItems NavidromeApi::authQuery() const
{
    const ServerCredentials* credentials = currentCredentials(config());
    // Without current credentials the query is empty and the request goes out without login
    // parameters.
    return credentials ? authQueryFor(*credentials, MusicServerType::navidrome) : QueryItems();
}

HttpHeaders NavidromeApi::nativeHeaders() const
{
    const ServerCredentials* credentials = currentCredentials(config());
    return credentials ? serverAuthHeaders(*credentials, MusicServerType::navidrome) : HttpHeaders();
}

HttpRequest NavidromeApi::nativeRequest(const QByteArray& method, const QString& path, const QueryItems& query)
{
    // The path is appended to the base address as it is, so the base must end in a slash and paths
    // such as "api/song" start without one.
    HttpRequest request = HttpRequest::make(method, withQuery(QUrl(baseUrl() + path), query));
    // Headers are built anew for each request, so a token stored by an earlier login or refresh is
    // picked up.
    request.headers = nativeHeaders();
    request.extras = requestExtra(config(), sessionRenewal());
    return request;
}

QCoro::Task<HttpResponse> NavidromeApi::sendNative(HttpRequest request)
{
    co_return co_await guarded(http().main->send(std::move(request)));
}

QCoro::Task<HttpResponse> NavidromeApi::nativeGet(QString path, QueryItems query)
{
    co_return co_await sendNative(nativeRequest("GET", path, query));
}

QCoro::Task<JsonReply> NavidromeApi::callSubsonic(QString method, QueryItems parameters)
{
    HttpRequest request =
        HttpRequest::get(withQuery(QUrl(baseUrl() + QStringLiteral("rest/") + method), parameters + authQuery()));
    request.extras = requestExtra(config(), sessionRenewal());
    const HttpResponse response = co_await guarded(http().main->send(std::move(request)));
    co_return JsonReply(response.body);
}

// ---- login and session

void NavidromeApi::takeToken(const HttpResponse& reply)
{
    // Parsing comes first, so a reply that cannot be read throws before the token, the expiry or
    // the line state changes.
    const NavidromeToken token = navidromeTokenFromJson(Json::parse(reply.body.begin(), reply.body.end()));
    // Credentials are looked up again here instead of being carried across the wait for the reply.
    if (ServerCredentials* credentials = currentCredentials(config()))
        credentials->navidromeToken = token;
    // The expiry is counted from this device's clock when the reply is handled, not read from the
    // reply.
    m_tokenExpiresAt = Clock::instance().now().addSecs(std::chrono::seconds(kTokenLifetime).count());
    setLineChosen(true);
    // Listeners are told last, when token, expiry and line state already agree.
    if (const ClientDevice* device = config().device())
        device->notifyChanged();
}

// One login try on the current line. False means that there are no credentials or that the status
// was not 200; an HttpError passes through to login.
QCoro::Task<bool> NavidromeApi::attemptLogin()
{
    const ServerCredentials* credentials = currentCredentials(config());
    if (!credentials)
        co_return false;
    HttpRequest request = HttpRequest::post(QUrl(baseUrl() + QStringLiteral("auth/login")),
                                            RequestBody::json(loginBodyFor(*credentials, MusicServerType::navidrome)));
    // Only the server type is attached, without the session renewal that other main-client
    // requests carry, since a renewal itself consists of a login.
    request.extras.type = MusicServerType::navidrome;
    const HttpResponse reply = co_await guarded(http().main->send(std::move(request)));
    if (reply.statusCode != 200)
        co_return false;
    takeToken(reply);
    co_return true;
}

QCoro::Task<bool> NavidromeApi::login()
{
    // C++ forbids co_await inside a catch block, so the error is copied out and the new line
    // choice runs after the handler.
    std::optional<HttpError> failure;
    try {
        co_return co_await attemptLogin();
    } catch (const HttpError& error) {
        failure = error;
    }
    QCoro::Task<> rechoice = chooseLineAfterFailure(*this, *failure);
    co_await std::move(rechoice);
    // The second try uses whatever line is now current, and its failure goes to the caller. A
    // plain false from the first try never gets here, as only an HttpError leads to a new line
    // choice.
    co_return co_await attemptLogin();
}

namespace {

AuthHeaders authHeadersOf(const HttpHeaders& wire)
{
    AuthHeaders headers;
    for (const auto& [name, value] : wire.fields())
        headers.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    return headers;
}

} // namespace

TokenRefresher NavidromeApi::tokenRefresher()
{
    // The returned function captures this object, so it must not be called after the object is
    // gone.
    return [this]() { return refreshToken(); };
}

QCoro::Task<std::optional<AuthHeaders>> NavidromeApi::refreshToken()
{
    // Single flight comes from the client's SessionRenewal, the only caller.
    const ServerCredentials* credentials = currentCredentials(config());
    // None tells the renewal that there is nothing to log in with.
    if (!credentials)
        co_return std::nullopt;
    HttpRequest request = HttpRequest::post(QUrl(baseUrl() + QStringLiteral("auth/login")),
                                            RequestBody::json(loginBodyFor(*credentials, MusicServerType::navidrome)));
    // Sent through the retry client and without extras, so this request does not itself carry the
    // renewal that is waiting for it.
    const HttpResponse reply = co_await guarded(http().retry->send(std::move(request)));
    takeToken(reply);
    // Must come after takeToken, because the headers are built from the stored credentials and
    // have to reflect the new token.
    co_return authHeadersOf(nativeHeaders());
}

QCoro::Task<bool> NavidromeApi::ping(std::optional<QString> url)
{
    // With an address given, just that address is tried: no login, no expiry check and no change
    // of line, and an error goes straight to the caller.
    if (url) {
        HttpRequest request = HttpRequest::get(QUrl(*url));
        request.headers = nativeHeaders();
        request.extras = requestExtra(config(), sessionRenewal());
        co_await guarded(http().main->send(std::move(request)));
        co_return true;
    }
    const ServerCredentials* credentials = currentCredentials(config());
    // A token alone is not enough: without a known expiry, or at the very moment of expiry, a full
    // login is done. The order of the tests keeps the null pointer and the empty expiry from being
    // read.
    if (!credentials || !credentials->navidromeToken || !m_tokenExpiresAt
        || *m_tokenExpiresAt <= Clock::instance().now())
        co_return co_await login();

    std::optional<HttpError> failure;
    try {
        co_await nativeGet(QStringLiteral("api/keepalive/keepalive"));
        co_return true;
    } catch (const HttpError& error) {
        failure = error;
    }
    QCoro::Task<> rechoice = chooseLineAfterFailure(*this, *failure);
    co_await std::move(rechoice);
    co_return true;
}

// ---- server status

namespace {

std::optional<QString> navidromeTextAt(JsonValue root, std::initializer_list<std::string_view> path)
{
    // A missing path and a value that is not a string both give none, so callers need no separate
    // type check.
    const auto value = jsonAt(root, path);
    std::string_view text;
    if (!value || value->get_string().get(text) != simdjson::SUCCESS)
        return std::nullopt;
    return json::toQString(text);
}

// Each field is read on its own; a missing or wrongly typed one keeps its default and does not
// spoil the others.
ScanStatus navidromeScanStatusOf(JsonValue root)
{
    ScanStatus scan;
    const auto status = jsonAt(root, {"subsonic-response", "scanStatus"});
    if (!status)
        return scan;
    bool scanning = false;
    if (const auto value = jsonAt(*status, {"scanning"}); value && value->get_bool().get(scanning) == simdjson::SUCCESS)
        scan.scanning = scanning;
    int64_t folders = 0;
    if (const auto value = jsonAt(*status, {"folderCount"}); value && value->get_int64().get(folders) == simdjson::SUCCESS)
        scan.folderCount = folders;
    if (const auto lastScan = navidromeTextAt(*status, {"lastScan"})) {
        const QDateTime parsed = QDateTime::fromString(*lastScan, Qt::ISODateWithMs);
        // The time is converted to local time, and a text that is not a valid ISO date leaves the
        // field untouched.
        if (parsed.isValid())
            scan.lastScan = parsed.toLocalTime();
    }
    return scan;
}

// The status fields of a "rest/getScanStatus" reply's envelope.
MusicServerInfo navidromeServerInfoOf(JsonValue root)
{
    MusicServerInfo info;
    info.status = navidromeTextAt(root, {"subsonic-response", "status"});
    info.type = navidromeTextAt(root, {"subsonic-response", "type"});
    info.serverVersion = navidromeTextAt(root, {"subsonic-response", "serverVersion"});
    info.version = navidromeTextAt(root, {"subsonic-response", "version"});
    info.scanStatus = navidromeScanStatusOf(root);
    return info;
}

} // namespace

QCoro::Task<MusicServerInfo> NavidromeApi::getServerStatus()
{
    MusicServerInfo info;
    // Before a line is chosen, an idle status with a count of 0 is returned without a request, and
    // the config's stored info stays as it is.
    if (!lineChosen()) {
        ScanStatus idle;
        idle.count = 0;
        info.scanStatus = idle;
        co_return info;
    }
    // Both at once; the song count is the total of a one-song page.
    const QueryItems oneSong = {{QStringLiteral("_end"), QStringLiteral("1")},
                                {QStringLiteral("_order"), QStringLiteral("ASC")},
                                {QStringLiteral("_sort"), QStringLiteral("title")},
                                {QStringLiteral("_start"), QStringLiteral("0")}};
    QCoro::Task<JsonReply> scanTask = callSubsonic(QStringLiteral("getScanStatus"));
    QCoro::Task<HttpResponse> songsTask = nativeGet(QStringLiteral("api/song"), oneSong);
    // awaitBoth lets both requests finish before it rethrows a failure, so neither is still
    // running when this method ends. If either fails, no info is stored.
    const auto [scanReply, songs] = co_await awaitBoth(std::move(scanTask), std::move(songsTask));

    info = navidromeServerInfoOf(scanReply.root());
    // navidromeServerInfoOf always sets the scan status, so it can be dereferenced here. The count
    // comes from the song page and not from the scan reply.
    info.scanStatus->count = navidromeTotalCount(songs);

    // Stored before the notification, so listeners that read the config see the new info.
    config().info = info;
    if (const ClientDevice* device = config().device())
        device->notifyChanged();
    co_return info;
}

// ---- addresses

QString NavidromeApi::streamUrl(const StreamRequest& stream)
{
    // The login goes into the address itself, so whoever opens the stream needs no extra headers.
    const QueryItems query = authQuery() + subsonicStreamParameters(stream.itemId.text(), stream.format, stream.quality, stream.estimateContentLength);
    return withQuery(QUrl(baseUrl() + QStringLiteral("rest/stream")), query).toString(QUrl::FullyEncoded);
}

std::optional<QString> NavidromeApi::coverArtUrl(const CoverArtRequest& cover)
{
    // Only playlist covers depend on the server version; on a server that fails the check they
    // have no address, while other cover types always get one.
    if (cover.type == CoverType::playlist && !serverAtLeast0560())
        return std::nullopt;
    const QueryItems query = authQuery() + QueryItems{{QStringLiteral("id"), cover.itemId.text()}};
    return withQuery(QUrl(baseUrl() + QStringLiteral("rest/getCoverArt")), query).toString(QUrl::FullyEncoded);
}

} // namespace vantelo
