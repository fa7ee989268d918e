/*
 * Speaks to Emby and Jellyfin servers: builds authenticated requests, logs in, checks addresses,
 * and reads libraries, server status and cover addresses. Requests built with request() take their
 * headers from the current credentials at that moment, so a token stored by takeLogin() is used
 * from the next request on. Login and the ping of the current address answer an HttpError by
 * choosing the line anew. The server config is the shared state: logins, libraries and status are
 * written into it first, and the device, if there is one, is notified afterwards.
 */
#include "server/emby_jellyfin/MediaBrowserApi.h"

#include "core/logging/Log.h"
#include "core/time/Clock.h"
#include "server/clients/ServerApiFactory.h"
#include "server/core/addresses/LineChoice.h"
#include "server/emby_jellyfin/MediaBrowserReplies.h"
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpClient.h"
#include "server/navidrome/AwaitBoth.h"
#include "server/readers/EmbyReaders.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"

namespace vantelo {

// Keeps a reference to `dialect`, not a copy, so the dialect has to outlive the client.
MediaBrowserApi::MediaBrowserApi(ServerConfig& config, ServerHttpClients http, const MediaBrowserDialect& dialect)
    : MusicServerApi(config, std::move(http)), m_dialect(dialect)
{
}

MediaBrowserApi::~MediaBrowserApi() = default;

EmbyApi::EmbyApi(ServerConfig& config, ServerHttpClients http) : MediaBrowserApi(config, std::move(http), embyDialect())
{
}

JellyfinApi::JellyfinApi(ServerConfig& config, ServerHttpClients http)
    : MediaBrowserApi(config, std::move(http), jellyfinDialect())
{
}

void installEmbyApi(ServerApiFactories& factories)
{
    // The factory receives the HTTP clients by const reference and passes a copy on, while the
    // config stays a reference and has to outlive the client made from it.
    factories.set(MusicServerType::emby, [](ServerConfig& config, const ServerHttpClients& http) {
        return std::make_unique<EmbyApi>(config, http);
    });
}

void installJellyfinApi(ServerApiFactories& factories)
{
    factories.set(MusicServerType::jellyfin, [](ServerConfig& config, const ServerHttpClients& http) {
        return std::make_unique<JellyfinApi>(config, http);
    });
}

// ---- request forms

HttpHeaders MediaBrowserApi::authHeaders() const
{
    const ServerCredentials* credentials = currentCredentials(config());
    // Without current credentials the headers are empty and the request can still be built, unlike
    // userId(), which throws.
    return credentials ? serverAuthHeaders(*credentials, serverType()) : HttpHeaders();
}

QString MediaBrowserApi::userId() const
{
    // A missing credentials record throws, because no user path can be formed; a record without a
    // user id gives an empty string.
    const ServerCredentials* credentials = currentCredentials(config());
    if (!credentials)
        throw std::runtime_error("the server has no current credentials");
    return credentials->userId.value_or(QString());
}

QString MediaBrowserApi::userItems() const { return QStringLiteral("Users/") + userId() + QStringLiteral("/Items"); }

void MediaBrowserApi::addSection(QueryItems& query) const
{
    // With no section selected the query stays as it is and covers the whole library.
    if (config().selectedSectionKey)
        query.emplaceBack(QStringLiteral("ParentId"), *config().selectedSectionKey);
}

HttpRequest MediaBrowserApi::request(const QByteArray& method, const QString& path, const QueryItems& query,
                                     Renewal renewal)
{
    // The path is appended as it stands: paths here have no leading slash, so baseUrl() has to end
    // in one.
    HttpRequest request = HttpRequest::make(method, withQuery(QUrl(baseUrl() + path), query));
    request.headers = authHeaders();
    // Renewal::renew hands the request the session renewal that leads to refreshToken();
    // Renewal::never is for requests whose refusal a new token would not cure.
    request.extras = renewal == Renewal::renew ? requestExtra(config(), sessionRenewal())
                                               : requestExtraWithoutRefresh(config());
    return request;
}

QCoro::Task<HttpResponse> MediaBrowserApi::send(HttpRequest request)
{
    co_return co_await guarded(http().main->send(std::move(request)));
}

// Path and query are taken by value so that they live in the coroutine frame; callers pass
// temporaries that may be gone before the reply arrives.
QCoro::Task<HttpResponse> MediaBrowserApi::get(QString path, QueryItems query)
{
    HttpRequest fetch = request("GET", path, query);
    co_return co_await send(std::move(fetch));
}

HttpHeaders MediaBrowserApi::streamHeaders() const { return authHeaders(); }

// ---- login and session

void MediaBrowserApi::takeLogin(const HttpResponse& reply, bool withAvatar)
{
    const JsonReply json(reply.body);
    const MediaBrowserLogin login = mediaBrowserLoginOf(json.root());
    // The credentials are looked up here rather than passed in, since the callers have waited for
    // the network since their own lookup.
    if (ServerCredentials* credentials = currentCredentials(config())) {
        credentials->token = login.token;
        credentials->userId = login.userId;
        // Only a full login replaces the avatar; a token refresh leaves the stored one alone.
        if (withAvatar)
            credentials->avatar = login.avatar;
    }
    // The server has just answered at the current address, so the line counts as chosen. The
    // notification comes last, when token and line are both up to date.
    setLineChosen(true);
    if (const ClientDevice* device = config().device())
        device->notifyChanged();
}

QCoro::Task<bool> MediaBrowserApi::attemptLogin()
{
    const ServerCredentials* credentials = currentCredentials(config());
    if (!credentials)
        co_return false;
    // Built by hand instead of with request(), which would attach the session renewal: a refused
    // login would then set off another login.
    HttpRequest request = HttpRequest::post(QUrl(baseUrl() + QStringLiteral("Users/AuthenticateByName")),
                                            RequestBody::json(loginBodyFor(*credentials, serverType())));
    request.headers = authHeaders();
    request.extras.type = serverType();
    const HttpResponse reply = co_await send(std::move(request));
    // Nothing is stored for another status. Connection errors are not turned into false but leave
    // as HttpError, which login() relies on.
    if (reply.statusCode != 200)
        co_return false;
    takeLogin(reply, true);
    co_return true;
}

QCoro::Task<bool> MediaBrowserApi::login()
{
    std::optional<HttpError> failure;
    try {
        co_return co_await attemptLogin();
    } catch (const HttpError& error) {
        // C++ forbids co_await inside a catch handler, so the error is copied out and the line is
        // chosen after the block. Exceptions other than HttpError pass straight to the caller.
        failure = error;
    }
    QCoro::Task<> rechoice = chooseLineAfterFailure(*this, *failure);
    co_await std::move(rechoice);
    // The second attempt stands outside the try block, so its failure reaches the caller and there
    // is no third attempt.
    co_return co_await attemptLogin();
}

TokenRefresher MediaBrowserApi::tokenRefresher()
{
    // The refresher captures `this` and must not be called once the client is destroyed.
    return [this]() { return refreshToken(); };
}

QCoro::Task<std::optional<AuthHeaders>> MediaBrowserApi::refreshToken()
{
    // Single flight comes from the client's SessionRenewal, the only caller.
    const ServerCredentials* credentials = currentCredentials(config());
    if (!credentials)
        co_return std::nullopt;
    HttpRequest request = HttpRequest::post(QUrl(baseUrl() + QStringLiteral("Users/AuthenticateByName")),
                                            RequestBody::json(loginBodyFor(*credentials, serverType())));
    request.headers = authHeaders();
    // Uses the retry client instead of send(), which goes through the main one.
    const HttpResponse reply = co_await guarded(http().retry->send(std::move(request)));
    takeLogin(reply, false);
    AuthHeaders headers;
    // Has to follow takeLogin(): the headers are built from the stored credentials and would carry
    // the old token before it.
    const HttpHeaders renewed = authHeaders();
    for (const auto& [name, value] : renewed.fields())
        headers.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    co_return headers;
}

QCoro::Task<bool> MediaBrowserApi::ping(std::optional<QString> url)
{
    // A given address is merely probed: any exception means false, and neither the chosen line nor
    // the login is touched. Like baseUrl(), the address has to end in a slash.
    if (url) {
        try {
            HttpRequest check = HttpRequest::get(QUrl(*url + QStringLiteral("System/Ping")));
            check.headers = authHeaders();
            check.extras = requestExtra(config(), sessionRenewal());
            co_await send(std::move(check));
            co_return true;
        } catch (const std::exception&) {
            co_return false;
        }
    }
    const ServerCredentials* credentials = currentCredentials(config());
    // Without a token a login takes the place of the ping, as it tests the address and obtains the
    // token in one step.
    if (!credentials || !credentials->token)
        co_return co_await login();
    std::optional<HttpError> failure;
    try {
        co_await get(QStringLiteral("System/Ping"));
        setLineChosen(true);
        co_return true;
    } catch (const HttpError& error) {
        failure = error;
    }
    QCoro::Task<> rechoice = chooseLineAfterFailure(*this, *failure);
    co_await std::move(rechoice);
    // No second ping follows: once the rechoice finishes without throwing, the result is true.
    co_return true;
}

// ---- libraries and status

QCoro::Task<QList<MSSection>> MediaBrowserApi::getMusicLibraries(bool forceRefresh)
{
    // An empty stored list counts as not yet read, so it is fetched again even without
    // `forceRefresh`.
    if (config().sections && !config().sections->isEmpty() && !forceRefresh)
        co_return *config().sections;
    const HttpResponse response = co_await get(QStringLiteral("Users/") + userId() + QStringLiteral("/Views"));
    const JsonReply reply(response.body);
    QList<MSSection> kept;
    for (JsonValue view : json::asArray(mediaBrowserItems(reply.root()), "Items")) {
        MSSection section = sectionFromEmbyView(view);
        if (m_dialect.sectionTypes.contains(section.type))
            kept.append(std::move(section));
    }
    // An empty result is returned but not stored, so the libraries known before remain in the
    // config.
    if (!kept.isEmpty()) {
        config().sections = kept;
        if (const ClientDevice* device = config().device())
            device->notifyChanged();
    }
    co_return kept;
}

QCoro::Task<> MediaBrowserApi::readLibraryScanState(MusicServerInfo& info)
{
    try {
        // Renewal::never because a user who may not read the tasks is refused with a fresh token
        // as well; renewing would log in again for nothing.
        HttpRequest tasks = request("GET", QStringLiteral("ScheduledTasks"), {}, Renewal::never);
        const HttpResponse response = co_await send(std::move(tasks));
        const JsonReply reply(response.body);
        // Dereferences scanStatus, so the caller has to set it first, as getServerStatus() does.
        if (response.statusCode == 200)
            takeLibraryScanTask(reply.root(), *info.scanStatus);
    } catch (const std::exception& error) {
        // Only administrators may read the tasks; the others go on without.
        logDebug(QStringLiteral("failed to fetch scheduled tasks: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<MusicServerInfo> MediaBrowserApi::getServerStatus()
{
    // Called for its effect on the config; the returned list is not needed. An exception here ends
    // the status read, whereas a failed task read below does not.
    co_await getMusicLibraries(true);
    MusicServerInfo info;
    info.type = m_dialect.productName;
    ScanStatus scan;
    scan.count = 0;
    info.scanStatus = scan;
    co_await readLibraryScanState(info);

    // One song is requested only to obtain the total that comes with the page: for a library of
    // 5000 songs the reply holds one item and the count 5000.
    QueryItems oneSong = {{QStringLiteral("SortBy"), QStringLiteral("Random")},
                          {QStringLiteral("SortOrder"), QStringLiteral("Ascending")},
                          {QStringLiteral("IncludeItemTypes"), QStringLiteral("Audio")},
                          {QStringLiteral("Recursive"), QStringLiteral("true")},
                          {QStringLiteral("Fields"), m_dialect.statusSongFields},
                          {QStringLiteral("StartIndex"), QStringLiteral("0")},
                          {QStringLiteral("Limit"), QStringLiteral("1")},
                          {QStringLiteral("ImageTypeLimit"), QStringLiteral("1")},
                          {QStringLiteral("EnableImageTypes"), QStringLiteral("Primary")}};
    // Narrows the count to the selected section, if there is one.
    addSection(oneSong);
    // QCoro tasks start when they are created, so both requests are under way before awaitBoth()
    // waits for them.
    QCoro::Task<HttpResponse> systemTask = get(QStringLiteral("System/Info"));
    QCoro::Task<HttpResponse> songsTask = get(userItems(), oneSong);
    const auto [system, songs] = co_await awaitBoth(std::move(systemTask), std::move(songsTask));
    // Each reply is judged by itself: a failed one leaves the version unset or the count at 0 and
    // the other is still used.
    if (system.statusCode == 200)
        info.serverVersion = mediaBrowserText(JsonReply(system.body).root(), "Version");
    if (songs.statusCode == 200)
        info.scanStatus->count = mediaBrowserTotal(JsonReply(songs.body).root()).value_or(0);

    // Stored once everything has been gathered, so listeners never see a half-filled status.
    config().info = info;
    if (const ClientDevice* device = config().device())
        device->notifyChanged();
    co_return info;
}

// ---- addresses

std::optional<QString> MediaBrowserApi::coverArtUrl(const CoverArtRequest& cover)
{
    if (cover.itemId.isEmpty())
        return std::nullopt;
    QString itemId = cover.itemId.text();
    QString query;
    if (cover.coverId && !cover.coverId->isEmpty()) {
        // A cover id may carry its own item: "al1,9f" gives "Items/al1/Images/Primary?tag=9f"
        // whatever item was asked for. With no comma, or more than one, the whole id is the tag of
        // the requested item; without a cover id the address has no tag.
        const QStringList parts = cover.coverId->split(u',');
        if (parts.size() == 2) {
            itemId = parts[0];
            query = QStringLiteral("?tag=") + parts[1];
        } else {
            query = QStringLiteral("?tag=") + *cover.coverId;
        }
    }
    return baseUrl() + QStringLiteral("Items/") + itemId + QStringLiteral("/Images/Primary") + query;
}

} // namespace vantelo
