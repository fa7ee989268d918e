/*
 * Keeps a session with the station and sends each web API call inside it. callApi looks up the CGI
 * path, then sendRenewingLostSession sends what requestFor builds and repeats it once after a lost
 * session. authLogin and renewSession both end in takeSession, which writes session id, device
 * token and cookies into the record's credentials; requestFor, streamUrl and coverArtUrl read them
 * from there. The expiry set by takeSession lets ping decide whether to log in first. The address
 * builders cannot wait, so they use only paths already read and a session already stored.
 */
#include "server/audio_station/AudioStationApi.h"

#include "core/logging/Log.h"
#include "core/time/Clock.h"
#include "server/audio_station/AudioStationReplies.h"
#include "server/clients/ServerApiFactory.h"
#include "server/core/addresses/LineChoice.h"
#include "server/core/quickconnect/QuickConnectResolution.h"
#include "server/http/AudioStationReplyInterceptor.h"
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpClient.h"
#include "server/http/SessionRenewal.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"

#include <QCoroTask>

namespace vantelo {

namespace {

const QString kStationAuthApi = QStringLiteral("SYNO.API.Auth");
// Shared by hostCheckRequest and ping, so that both probe an address in the same way.
const QString kStationPingPath = QStringLiteral("webman/pingpong.cgi");
const QueryItems kStationPingQuery = {{QStringLiteral("quickconnect"), QStringLiteral("true")}};

// The codes with which the station reports a session it no longer knows:
// timed out, ended by a login elsewhere, invalid.
bool stationSessionLost(const HttpError& error)
{
    // An error without a record, or of another type, gives false; sendRenewingLostSession then
    // passes it on instead of logging in.
    const auto& record = error.error();
    if (!record || record->type() != MSExceptionType::serverError)
        return false;
    const QString& code = record->code();
    return code == QStringLiteral("SU_106") || code == QStringLiteral("SU_107") || code == QStringLiteral("SU_119");
}

// The cookie text of a reply's "set-cookie" headers: each up to its first
// ";", followed by ";".
QString stationCookieText(const HttpResponse& reply)
{
    // Headers "id=abc; path=/" and "did=x" give "id=abc;did=x;".
    QString cookies;
    for (const QByteArray& header : reply.headers.values("set-cookie"))
        cookies += QString::fromUtf8(header.left(header.indexOf(';') < 0 ? header.size() : header.indexOf(';')))
                   + u';';
    return cookies;
}

AuthHeaders stationAuthHeadersOf(const HttpHeaders& wire)
{
    AuthHeaders headers;
    for (const auto& [name, value] : wire.fields())
        headers.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    return headers;
}

// The stream bit rate of a quality in kbit/s.
int stationBitRate(AudioQuality quality)
{
    switch (quality) {
    case AudioQuality::origin: return 0;
    case AudioQuality::high: return 320;
    case AudioQuality::standard: return 192;
    case AudioQuality::low: return 128;
    case AudioQuality::higher: return 256;
    case AudioQuality::unknown: return 192;
    }
    // Reached only by a value outside the enumerators; it gets the rate of standard.
    return 192;
}

// For values pasted into an address as text: a "&" or "=" inside a name would otherwise split the
// parameter. "A&B" becomes "A%26B".
QString stationEncoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

// The callback given to m_apiPaths holds a bare `this`. As a member, m_apiPaths lives no longer
// than the client, but a copied or moved client would keep a callback into the old object.
AudioStationApi::AudioStationApi(ServerConfig& config, ServerHttpClients http)
    : MusicServerApi(config, std::move(http)), m_apiPaths([this] { return queryApiPaths(); })
{
}

AudioStationApi::~AudioStationApi() = default;

void installAudioStationApi(ServerApiFactories& factories)
{
    factories.set(MusicServerType::audioStation, [](ServerConfig& config, const ServerHttpClients& http) {
        return std::make_unique<AudioStationApi>(config, http);
    });
}

// ---- request forms

QCoro::Task<QHash<QString, QString>> AudioStationApi::queryApiPaths()
{
    // This path is fixed because its answer supplies the paths for the other APIs. No login
    // headers are set, so the query can run before the first login.
    const QueryItems query = {{QStringLiteral("api"), QStringLiteral("SYNO.API.Info")},
                              {QStringLiteral("version"), QStringLiteral("1")},
                              {QStringLiteral("method"), QStringLiteral("query")},
                              {QStringLiteral("query"), QStringLiteral("all")}};
    HttpRequest request = HttpRequest::get(withQuery(QUrl(baseUrl() + QStringLiteral("webapi/query.cgi")), query));
    request.extras = requestExtra(config(), sessionRenewal());
    const HttpResponse response = co_await guarded(http().main->send(std::move(request)));
    const JsonReply reply(response.body);
    QHash<QString, QString> paths;
    const std::optional<JsonValue> data = stationDataAt(reply, {});
    simdjson::dom::object apis;
    // A "data" part that is no object leaves the map empty rather than throwing.
    if (data && data->get_object().get(apis) == simdjson::SUCCESS) {
        for (const auto field : apis) {
            JsonValue path;
            std::string_view text;
            // An entry without a text "path" is passed over, and the others still count.
            if (field.value.at_key("path").get(path) == simdjson::SUCCESS
                && path.get_string().get(text) == simdjson::SUCCESS)
                paths.insert(json::toQString(field.key), json::toQString(text));
        }
    }
    co_return paths;
}

QCoro::Task<std::optional<QString>> AudioStationApi::audioStationApiPath(QString api)
{
    co_return co_await guarded(m_apiPaths.pathOf(std::move(api)));
}

// Reads the credentials at the moment of the call. sendRenewingLostSession depends on this:
// building the same call again after a renewal yields the new session's headers.
HttpRequest AudioStationApi::requestFor(const Call& call, const QString& path)
{
    QueryItems parameters = {{QStringLiteral("api"), call.api},
                             {QStringLiteral("method"), call.method},
                             {QStringLiteral("version"), call.version}};
    parameters += call.parameters;
    const QUrl url(baseUrl() + QStringLiteral("webapi/") + path);
    HttpRequest request = call.get ? HttpRequest::get(withQuery(url, parameters))
                                   : HttpRequest::post(url, RequestBody::form(parameters));
    if (const ServerCredentials* credentials = currentCredentials(config()))
        request.headers = serverAuthHeaders(*credentials, MusicServerType::audioStation);
    request.extras = requestExtra(config(), sessionRenewal());
    return request;
}

// `call` and `path` are taken by value because they are needed again after the awaits, when a
// caller's arguments may be gone.
QCoro::Task<HttpResponse> AudioStationApi::sendRenewingLostSession(Call call, QString path)
{
    const std::shared_ptr<SessionRenewal> renewal = sessionRenewal();
    // Must be read before sending. If it is 4 here and still 4 after the refusal, this call has to
    // renew; if it is 5, another call has already done so and the request is only sent again. Read
    // after the refusal, it would hide that renewal and cause a second login.
    const quint64 generation = renewal->generation();
    std::optional<HttpError> lost;
    try {
        co_return co_await guarded(http().main->send(requestFor(call, path)));
    } catch (const HttpError& error) {
        if (!stationSessionLost(error))
            throw;
        // Copied out because a handler may not contain co_await; the renewal has to wait until the
        // catch block is left.
        lost = error;
    }
    // A renewal that finished since this call was sent already brought a new session.
    if (renewal->generation() == generation) {
        // A renewal without headers brought no session, so the caller gets the station's first
        // refusal.
        const std::optional<HttpHeaders> renewed = co_await guarded(renewal->renew());
        if (!renewed)
            throw *lost;
    }
    // Outside the try block: a second lost session goes to the caller, which limits the repeats to
    // one.
    co_return co_await guarded(http().main->send(requestFor(call, path)));
}

QCoro::Task<std::optional<JsonReply>> AudioStationApi::callApi(QString api, QString method, QString version,
                                                               QueryItems parameters, bool get)
{
    // The empty result stands for an API the station does not list; errors while sending leave as
    // exceptions.
    const std::optional<QString> path = co_await audioStationApiPath(api);
    if (!path)
        co_return std::nullopt;
    // `api` may be moved only now, since the path lookup above still needed its text.
    Call call{std::move(api), std::move(method), std::move(version), std::move(parameters), get};
    const HttpResponse response = co_await sendRenewingLostSession(std::move(call), *path);
    co_return JsonReply(response.body);
}

// ---- login and session

void AudioStationApi::takeSession(const HttpResponse& reply)
{
    // The common end of authLogin and renewSession. With credentials present, a reply without
    // "sid" throws before anything is written, so the old session data and expiry stay as they
    // were.
    const JsonReply parsed(reply.body);
    ServerCredentials* credentials = currentCredentials(config());
    if (credentials) {
        const std::optional<QString> sid = stationText(parsed, {"sid"});
        if (!sid)
            throw ReplyReadError::missingPart(QStringLiteral("sid"));
        // Auth version 6 names the device token "did", later versions "device_id".
        std::optional<QString> did = stationText(parsed, {"did"});
        if (!did)
            did = stationText(parsed, {"device_id"});
        // A first login stores both tokens as they come. A later one replaces the session id but
        // keeps the known device token when the reply names none.
        if (!credentials->audioStationToken) {
            credentials->audioStationToken = AudioStationToken{*sid, did};
        } else {
            credentials->audioStationToken->sid = *sid;
            if (did)
                credentials->audioStationToken->did = did;
        }
        // Without cookies in the reply, the stored cookies, the pending token and the one-time
        // code all stay.
        if (!reply.headers.values("set-cookie").isEmpty()) {
            credentials->cookies = stationCookieText(reply);
            credentials->token.reset();
            // A one-time code serves one login; the device token stands in for it later.
            credentials->otpCode.reset();
            if (const ClientDevice* device = config().device())
                device->notifyChanged();
        }
    }
    // Set even when the record has no credentials; ping checks for those separately.
    m_sessionExpiry = Clock::instance().now().addSecs(kSessionLifetime.count());
    setLineChosen(true);
}

QCoro::Task<bool> AudioStationApi::authLogin()
{
    // False means the login could not be tried, for want of credentials or of a listed login API.
    // A refused login throws.
    ServerCredentials* credentials = currentCredentials(config());
    if (!credentials)
        co_return false;
    const std::optional<QString> path = co_await audioStationApiPath(kStationAuthApi);
    if (!path)
        co_return false;
    HttpRequest request = HttpRequest::post(QUrl(baseUrl() + QStringLiteral("webapi/") + *path),
                                            RequestBody::json(loginBodyFor(*credentials, MusicServerType::audioStation)));
    request.headers = serverAuthHeaders(*credentials, MusicServerType::audioStation);
    // Only the type is set, without the session renewal that requestFor passes along: a refused
    // login must not lead to another login.
    request.extras.type = MusicServerType::audioStation;
    std::optional<HttpResponse> reply;
    try {
        reply = co_await guarded(http().main->send(std::move(request)));
    } catch (const HttpError& error) {
        const auto& record = error.error();
        if (record && record->type() == MSExceptionType::twoFactorRequired) {
            // The station's pending-login token stands in for the password
            // together with the code; a refusal without one keeps the password.
            const QString pending = record->data().toString();
            // Looked up again, because the record may have changed while the request was under
            // way.
            if (ServerCredentials* current = currentCredentials(config()); current && !pending.isEmpty())
                current->token = pending;
        }
        // Rethrown in either case, so the caller learns that a code is needed even when a pending
        // token was stored.
        throw;
    }
    takeSession(*reply);
    co_return true;
}

QCoro::Task<bool> AudioStationApi::chooseLineAgain()
{
    // The mark is withdrawn before the search; login and takeSession set it again.
    setLineChosen(false);
    co_return co_await guarded(resolveQuickConnectHosts(*this));
}

QCoro::Task<bool> AudioStationApi::login()
{
    const ServerCredentials* credentials = currentCredentials(config());
    if (credentials && credentials->qcId && !credentials->qcId->isEmpty() && config().hosts.isEmpty()) {
        // A single resolved address is used as it is: only several need a choice.
        const bool resolved = co_await guarded(resolveQuickConnectHosts(*this));
        // A failed resolution ends the login only when it also left no address; otherwise the
        // login goes ahead with the hosts found.
        if (!resolved && config().hosts.isEmpty())
            co_return false;
    }
    std::optional<HttpError> failure;
    try {
        co_return co_await authLogin();
    } catch (const HttpError& error) {
        // A refusal by the station passes straight on. Only a network failure is a reason to look
        // for another address.
        if (!error.isNetworkFailure())
            throw;
        failure = error;
    }
    // When no address answers, the caller gets the original network failure instead of false.
    if (!co_await chooseLineAgain())
        throw *failure;
    setLineChosen(true);
    // The second and last attempt: its errors are not caught here.
    co_return co_await authLogin();
}

TokenRefresher AudioStationApi::tokenRefresher()
{
    // Holds a bare `this`, so the refresher must not be called once the client is destroyed.
    return [this]() { return renewSession(); };
}

QCoro::Task<std::optional<AuthHeaders>> AudioStationApi::renewSession()
{
    // Single flight comes from the client's SessionRenewal, the only caller.
    if (!currentCredentials(config()))
        co_return std::nullopt;
    const std::optional<QString> path = co_await audioStationApiPath(kStationAuthApi);
    // Fetched after the await, since the record may have changed while the path was looked up.
    const ServerCredentials* credentials = currentCredentials(config());
    if (!path || !credentials)
        co_return std::nullopt;
    HttpRequest request = HttpRequest::post(QUrl(baseUrl() + QStringLiteral("webapi/") + *path),
                                            RequestBody::json(loginBodyFor(*credentials, MusicServerType::audioStation)));
    request.headers = serverAuthHeaders(*credentials, MusicServerType::audioStation);
    request.extras.type = MusicServerType::audioStation;
    const HttpResponse reply = co_await guarded(http().retry->send(std::move(request)));
    // The renewal client runs no reply checks: the station's refusal is read here.
    if (std::optional<HttpError> refusal = AudioStationReplyInterceptor().checkReply(reply))
        throw *refusal;
    takeSession(reply);
    // Read after takeSession, so the headers carry the new session. If the credentials are gone by
    // now, the result is a set of no headers, not the empty optional.
    const ServerCredentials* renewed = currentCredentials(config());
    co_return renewed ? stationAuthHeadersOf(serverAuthHeaders(*renewed, MusicServerType::audioStation)) : AuthHeaders();
}

HostCheckRequest AudioStationApi::hostCheckRequest() const { return {kStationPingPath, kStationPingQuery}; }

// With `url` this only probes that address and never logs in. Without it, a ping at the current
// address needs a host, a session id and an unexpired session, and turns into a login when one of
// them is lacking. A login at 12:00:00 is good for pings up to 12:10:00.
QCoro::Task<bool> AudioStationApi::ping(std::optional<QString> url)
{
    const ServerCredentials* credentials = currentCredentials(config());
    if (!url
        && (config().hosts.isEmpty() || !credentials || !credentials->audioStationToken || !m_sessionExpiry
            || *m_sessionExpiry < Clock::instance().now()))
        co_return co_await login();
    // The ping path is appended without a separator, so `url` has to end in "/" as baseUrl() does.
    HttpRequest request =
        HttpRequest::get(withQuery(QUrl(url.value_or(baseUrl()) + kStationPingPath), kStationPingQuery));
    if (credentials)
        request.headers = serverAuthHeaders(*credentials, MusicServerType::audioStation);
    request.extras = requestExtra(config(), sessionRenewal());
    std::optional<HttpError> failure;
    try {
        co_await guarded(http().main->send(std::move(request)));
        co_return true;
    } catch (const HttpError& error) {
        // A caller that names an address wants to know about that one, so its failure is passed on
        // and no other line is chosen.
        if (url || !error.isNetworkFailure())
            throw;
        failure = error;
    }
    co_return co_await chooseLineAgain();
}

// ---- server status

QCoro::Task<MusicServerInfo> AudioStationApi::getServerStatus()
{
    const std::optional<JsonReply> reply = co_await callApi(QStringLiteral("SYNO.AudioStation.Info"),
                                                            QStringLiteral("getinfo"), QStringLiteral("1"), QueryItems(), true);
    MusicServerInfo status;
    status.type = QStringLiteral("Audio Station");
    if (reply) {
        status.serverVersion = stationText(*reply, {"version_string"});
        // Falls back to the numbers: major 7, minor 2 and build 10 give "7.2.10".
        if (!status.serverVersion && stationDataAt(*reply, {"version"})) {
            status.serverVersion = QString::number(stationCount(*reply, {"version", "major"})) + u'.'
                                   + QString::number(stationCount(*reply, {"version", "minor"})) + u'.'
                                   + QString::number(stationCount(*reply, {"version", "build"}));
        }
    }
    const QList<SortCriterion> byTitle = {SortCriterion{Sort::title, false}};
    // One song is fetched merely for the total that comes with it. The sort is given because
    // songList turns an empty list into Sort::recentAdd.
    const PagedResult<Song> oneSong = co_await songList(QueryItems(), byTitle, 0, qint64(1), 1, 1);
    ScanStatus scan;
    // Neither call tells of a running scan, so the flag is fixed and only the count is filled in.
    scan.scanning = false;
    scan.count = oneSong.total.value_or(0);
    status.scanStatus = scan;
    config().info = status;
    if (const ClientDevice* device = config().device())
        device->notifyChanged();
    co_return status;
}

// ---- addresses

QString AudioStationApi::streamUrl(const StreamRequest& stream)
{
    // knownPath answers from what was read before. Until the paths are known and a login has
    // succeeded, the address is empty.
    const std::optional<QString> path = m_apiPaths.knownPath(QStringLiteral("SYNO.AudioStation.Stream"));
    const ServerCredentials* credentials = currentCredentials(config());
    if (!path || !credentials || !credentials->audioStationToken)
        return QString();
    // The session id is part of the address, so an address built before a new login still names
    // the old session.
    QueryItems query = {{QStringLiteral("api"), QStringLiteral("SYNO.AudioStation.Stream")},
                        {QStringLiteral("version"), QStringLiteral("2")},
                        {QStringLiteral("id"), stream.itemId.text()},
                        {QStringLiteral("_sid"), credentials->audioStationToken->sid}};
    QString address = baseUrl() + QStringLiteral("webapi/") + *path;
    // Songs whose id holds "_v_" can only be transcoded.
    if (stream.quality == AudioQuality::origin && !stream.itemId.text().contains(QStringLiteral("_v_"))) {
        query.emplaceBack(QStringLiteral("method"), QStringLiteral("stream"));
    } else {
        address += QStringLiteral("/0.mp3");
        query.emplaceBack(QStringLiteral("method"), QStringLiteral("transcode"));
        query.emplaceBack(QStringLiteral("format"), QStringLiteral("mp3"));
        // The rate goes out in bit/s: high gives "320000", low "128000".
        query.emplaceBack(QStringLiteral("bitrate"), QString::number(stationBitRate(stream.quality)) + QStringLiteral("000"));
    }
    return withQuery(QUrl(address), query).toString(QUrl::FullyEncoded);
}

std::optional<QString> AudioStationApi::coverArtUrl(const CoverArtRequest& cover)
{
    if (cover.type == CoverType::playlist)
        return std::nullopt;
    // Unlike streamUrl, this does not give up: an unknown path falls back to a fixed one and a
    // missing session leaves "_sid" empty.
    const QString path =
        m_apiPaths.knownPath(QStringLiteral("SYNO.AudioStation.Cover")).value_or(QStringLiteral("AudioStation/cover.cgi"));
    const ServerCredentials* credentials = currentCredentials(config());
    const QString sid = credentials && credentials->audioStationToken ? credentials->audioStationToken->sid : QString();
    const QString artist = stationEncoded(cover.artistNames.isEmpty() ? QString() : cover.artistNames.first());
    // Joined as text instead of through withQuery, which keeps the order of the parameters; names
    // and ids therefore pass through stationEncoded first.
    const QString base = baseUrl() + QStringLiteral("webapi/") + path
                         + QStringLiteral("?api=SYNO.AudioStation.Cover&method=");
    QString address;
    switch (cover.type) {
    case CoverType::album:
        // The title is preferred, then the cover id, then an empty name.
        address = base + QStringLiteral("getcover&version=1&library=all&album_name=")
                  + stationEncoded(cover.albumTitle.value_or(cover.coverId.value_or(QString())))
                  + QStringLiteral("&album_artist_name=") + artist;
        break;
    case CoverType::artist:
        address = base + QStringLiteral("getcover&version=1&library=all&artist_name=") + artist;
        break;
    case CoverType::song:
        address = base + QStringLiteral("getsongcover&version=1&library=all&id=") + stationEncoded(cover.itemId.text());
        break;
    case CoverType::playlist: return std::nullopt;
    }
    // The session id comes last: the cover cache's key cuts it off.
    return address + QStringLiteral("&_sid=") + sid;
}

} // namespace vantelo
