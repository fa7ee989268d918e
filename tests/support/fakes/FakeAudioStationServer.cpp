/*
 * Answers HTTP requests as a Synology station and as the QuickConnect directory, with JSON built
 * in memory. The station's constructor registers a route for each script path that pathOf()
 * yields; serve() checks the API name against the script, sends logins to login() and passes the
 * rest through authenticate() before answer() picks a handler. login() fills the session,
 * pending-token and device tables that later requests are checked against, so a client has to log
 * in first. The directory keeps its own tables of IDs and names a port registered beforehand.
 */
#include "fakes/FakeAudioStationServer.h"

#include "core/text/RandomText.h"

namespace vantelo::test {

namespace {
using Json = nlohmann::ordered_json;

// Compares with the "=" attached, so "id" matches neither "did=5" nor "idle=1". The first match
// wins. A missing cookie and one with an empty value both give an empty string, which
// authenticate() treats alike.
QString stationCookieValue(const QByteArray& header, const QByteArray& name)
{
    for (const QByteArray& part : header.split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.startsWith(name + '='))
            return QString::fromUtf8(trimmed.mid(name.size() + 1));
    }
    return {};
}
} // namespace

namespace {
// The APIs a station lists, with their paths in the layout of one script per API.
const QList<std::pair<QString, QString>>& stationApis()
{
    // Built once and handed out by reference. The order here is also the order of the query.cgi
    // reply, because ordered_json keeps members as they were inserted.
    static const QList<std::pair<QString, QString>> apis = {
        {QStringLiteral("SYNO.API.Auth"), QStringLiteral("auth.cgi")},
        {QStringLiteral("SYNO.AudioStation.Info"), QStringLiteral("AudioStation/info.cgi")},
        {QStringLiteral("SYNO.AudioStation.Song"), QStringLiteral("AudioStation/song.cgi")},
        {QStringLiteral("SYNO.AudioStation.Album"), QStringLiteral("AudioStation/album.cgi")},
        {QStringLiteral("SYNO.AudioStation.Artist"), QStringLiteral("AudioStation/artist.cgi")},
        {QStringLiteral("SYNO.AudioStation.Genre"), QStringLiteral("AudioStation/genre.cgi")},
        {QStringLiteral("SYNO.AudioStation.Folder"), QStringLiteral("AudioStation/folder.cgi")},
        {QStringLiteral("SYNO.AudioStation.Search"), QStringLiteral("AudioStation/search.cgi")},
        {QStringLiteral("SYNO.AudioStation.Playlist"), QStringLiteral("AudioStation/playlist.cgi")},
        {QStringLiteral("SYNO.AudioStation.Stream"), QStringLiteral("AudioStation/stream.cgi")},
        {QStringLiteral("SYNO.AudioStation.Cover"), QStringLiteral("AudioStation/cover.cgi")},
        {QStringLiteral("SYNO.AudioStation.Lyrics"), QStringLiteral("AudioStation/lyrics.cgi")},
        {QStringLiteral("SYNO.AudioStation.LyricsSearch"), QStringLiteral("AudioStation/lyrics_search.cgi")},
    };
    return apis;
}

const QString kSharedScript = QStringLiteral("entry.cgi");
// DSM's code for an API the script does not serve.
constexpr int kNoSuchApi = 102;
} // namespace

FakeReply FakeAudioStationServer::success(const Json& data)
{
    // Each inner pair starts with a string, so the braces build a JSON object and not an array of
    // pairs.
    return FakeReply::json(QByteArray::fromStdString(Json{{"data", data}, {"success", true}}.dump()));
}

// Splices text that is already serialised into the envelope without parsing it, so the caller must
// pass one complete JSON value; an empty array would leave "data" without a value.
FakeReply FakeAudioStationServer::success(const QByteArray& dataJson)
{
    return FakeReply::json("{\"data\":" + dataJson + ",\"success\":true}");
}

FakeReply FakeAudioStationServer::failure(int code, const Json& errors)
{
    Json error = {{"code", code}};
    // The default argument is null and leaves "errors" out altogether, so a plain code such as 119
    // gives {"error":{"code":119},"success":false}.
    if (!errors.is_null())
        error["errors"] = errors;
    return FakeReply::json(QByteArray::fromStdString(Json{{"error", error}, {"success", false}}.dump()));
}

FakeAudioStationServer::FakeAudioStationServer(FakeSubsonicLibrary library, FakeStationLayout layout, QObject* parent)
    : FakeMusicServer(parent), m_library(std::move(library)), m_layout(layout)
{
    // Paths are worked out by pathOf() for each listed API, so the reply agrees with the routes
    // registered below: the song API is listed as "AudioStation/song.cgi" or as "entry.cgi",
    // depending on the layout.
    publicRoute("*", QStringLiteral("/webapi/query.cgi"), [this](const RecordedRequest&, const Caller&) {
        Json apis = Json::object();
        for (const auto& [api, path] : stationApis())
            apis[api.toStdString()] = {{"maxVersion", 7}, {"minVersion", 1}, {"path", pathOf(api).toStdString()}};
        return success(apis);
    });
    publicRoute("GET", QStringLiteral("/webman/pingpong.cgi"), [](const RecordedRequest&, const Caller&) {
        return FakeReply::json(R"({"boot_done":true,"success":true})");
    });
    // A set, because the shared layout yields "entry.cgi" for all thirteen APIs and needs one
    // route for it, while the other layout yields thirteen different paths.
    QSet<QString> scripts;
    for (const auto& [api, path] : stationApis())
        scripts.insert(pathOf(api));
    // These routes are public because a login arrives before there is a session. The session check
    // for the other APIs is therefore made in serve(); a handler reached from here without it
    // would answer anyone.
    for (const QString& script : scripts) {
        publicRoute("*", QStringLiteral("/webapi/") + script, [this, script](const RecordedRequest& request, const Caller&) {
            return serve(request, script);
        });
    }
    // Transcoded streams: the stream script followed by "/0.mp3".
    prefixRoute("GET", QStringLiteral("/webapi/") + pathOf(QStringLiteral("SYNO.AudioStation.Stream")) + u'/',
                [this](const RecordedRequest& request, const Caller&) { return stream(request); });
}

// With one script per API, an unknown name gives an empty path. With the shared script every name
// gives "entry.cgi", known or not, so callers can't use the result there to tell whether an API
// exists.
QString FakeAudioStationServer::pathOf(const QString& api) const
{
    if (m_layout == FakeStationLayout::sharedScript)
        return kSharedScript;
    for (const auto& [name, path] : stationApis()) {
        if (name == api)
            return path;
    }
    return QString();
}

void FakeAudioStationServer::addUser(const QString& account, const QString& password)
{
    m_passwords.insert(account, password);
}

// From now on login() wants this code from the account, unless the request carries a device id
// that is already in m_trustedDevices. Accounts without an entry log in by password alone.
void FakeAudioStationServer::requireOneTimeCode(const QString& account, const QString& code)
{
    m_codes.insert(account, code);
}

void FakeAudioStationServer::apiRoute(const QString& path, Handler handler)
{
    route("*", QStringLiteral("/webapi/") + path, std::move(handler));
}

// An empty `method` matches every call of the API. The result holds copies, so it does not grow
// with requests that come in later.
QList<RecordedRequest> FakeAudioStationServer::callsOf(const QString& api, const QString& method) const
{
    QList<RecordedRequest> calls;
    for (const RecordedRequest& request : requests()) {
        const QUrlQuery params = request.params();
        if (params.queryItemValue(QStringLiteral("api")) == api
            && (method.isEmpty() || params.queryItemValue(QStringLiteral("method")) == method))
            calls << request;
    }
    return calls;
}

FakeReply FakeAudioStationServer::serve(const RecordedRequest& request, const QString& script)
{
    const QString api = request.params().queryItemValue(QStringLiteral("api"), QUrl::FullyDecoded);
    // Rejects an API asked for at another API's script: the song API sent to "auth.cgi" maps to
    // "AudioStation/song.cgi" and gets 102. With the shared script both sides are equal, and
    // unknown names are caught at the end of answer().
    if (pathOf(api) != script)
        return failure(kNoSuchApi);
    if (api == QStringLiteral("SYNO.API.Auth"))
        return login(request);
    // A verdict without a user name carries the finished error reply, which goes out unchanged.
    const Verdict verdict = authenticate(request);
    if (!verdict.username)
        return verdict.refusal;
    return answer(api, request);
}

FakeReply FakeAudioStationServer::answer(const QString& api, const RecordedRequest& request)
{
    if (api == QStringLiteral("SYNO.AudioStation.Info"))
        return success(Json{{"version", 7036}, {"version_string", "7.0.3-5463"}, {"total", Json::object()}});
    if (api == QStringLiteral("SYNO.AudioStation.Song"))
        return songs(request);
    if (api == QStringLiteral("SYNO.AudioStation.Album"))
        return albums(request);
    if (api == QStringLiteral("SYNO.AudioStation.Artist"))
        return artists(request);
    if (api == QStringLiteral("SYNO.AudioStation.Genre"))
        return genres(request);
    if (api == QStringLiteral("SYNO.AudioStation.Folder"))
        return folders(request);
    if (api == QStringLiteral("SYNO.AudioStation.Search"))
        return search(request);
    if (api == QStringLiteral("SYNO.AudioStation.Playlist"))
        return playlists(request);
    if (api == QStringLiteral("SYNO.AudioStation.Stream"))
        return stream(request);
    if (api == QStringLiteral("SYNO.AudioStation.Cover"))
        return cover(request);
    if (api == QStringLiteral("SYNO.AudioStation.Lyrics"))
        return lyrics(request);
    if (api == QStringLiteral("SYNO.AudioStation.LyricsSearch"))
        return lyricsSearch(request);
    // Reached with the shared script, where the path test in serve() lets unknown API names
    // through.
    return failure(kNoSuchApi);
}

// A login with a one-time code may take two requests. The first has the right password but no code
// and gets a token with the 403; the second may send that token as "passwd" together with the
// code. The session and the device token are made after both checks have passed.
FakeReply FakeAudioStationServer::login(const RecordedRequest& request)
{
    const QUrlQuery params = request.params();
    auto param = [&](const char* name) { return params.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    if (param("method") == QStringLiteral("logout"))
        return success();
    const QString account = param("account");
    const QString passwd = param("passwd");
    // value() gives an empty string for an unknown token, which would equal an empty account name;
    // the second test rules that out.
    const bool pendingMatches = m_pending.value(passwd) == account && !account.isEmpty();
    if (!m_passwords.contains(account) || (m_passwords.value(account) != passwd && !pendingMatches))
        return failure(400);
    // The code is asked for after the password check, so a wrong password gets 400 even when the
    // code is missing or wrong too.
    if (m_codes.contains(account) && !m_trustedDevices.contains(param("device_id"))) {
        if (param("otp_code").isEmpty()) {
            if (m_bareCodeRefusal)
                return failure(403);
            // The token is tied to the account that asked, so it can't stand in for the password
            // of another one.
            const QString token = randomAlphanumeric(16);
            m_pending.insert(token, account);
            return failure(403, Json{{"token", token.toStdString()}, {"types", Json::array({{{"type", "otp"}}})}});
        }
        if (param("otp_code") != m_codes.value(account))
            return failure(404);
    }
    ++m_logins;
    // Earlier sessions stay in m_sessions; m_lastSid names the newest one.
    m_lastSid = randomAlphanumeric(22);
    m_sessions.insert(m_lastSid, Session{account, Clock::instance().now()});
    Json data = {{"is_portal_port", false}, {"sid", m_lastSid.toStdString()}};
    QString did;
    if (param("enable_device_token") == QStringLiteral("yes")) {
        // A device that sent an id keeps it; otherwise a new one is made. Once stored, the id lets
        // the next login skip the code.
        did = param("device_id").isEmpty() ? randomAlphanumeric(20) : param("device_id");
        m_trustedDevices.insert(did);
        // Auth version 7 renamed the device token.
        data[param("version").toInt() >= 7 ? "device_id" : "did"] = did.toStdString();
    }
    FakeReply reply = success(data);
    reply.withHeader("Set-Cookie", "id=" + m_lastSid.toUtf8() + "; path=/; HttpOnly");
    if (!did.isEmpty())
        reply.withHeader("Set-Cookie", "did=" + did.toUtf8() + "; expires=Fri, 31 Dec 2027 23:59:59 GMT; path=/");
    return reply;
}

// The cookie comes before the "_sid" parameter, which is read when there is no "id" cookie or its
// value is empty. A stale cookie is thus refused even if "_sid" names a live session.
FakeMusicServer::Verdict FakeAudioStationServer::authenticate(const RecordedRequest& request)
{
    QString sid = stationCookieValue(request.header("cookie"), "id");
    if (sid.isEmpty())
        sid = request.params().queryItemValue(QStringLiteral("_sid"), QUrl::FullyDecoded);
    const auto session = m_sessions.find(sid);
    if (sid.isEmpty() || session == m_sessions.end())
        return refuse(failure(119));
    const QDateTime now = Clock::instance().now();
    // Idle for exactly the limit still passes: with 30 minutes, 1800000 ms is accepted and 1800001
    // ms is not.
    if (session->lastUsed.msecsTo(now) > std::chrono::duration_cast<std::chrono::milliseconds>(m_idleTimeout).count()) {
        m_sessions.erase(session);
        return refuse(failure(119));
    }
    // Every accepted request restarts the idle period, so with a 30-minute limit, calls at minutes
    // 0, 20 and 45 keep one session alive.
    session->lastUsed = now;
    return accept(session->account);
}

FakeQuickConnectService::FakeQuickConnectService(QObject* parent) : FakeMusicServer(parent)
{
    publicRoute("POST", QStringLiteral("/Serv.php"),
                [this](const RecordedRequest& request, const Caller&) { return serve(request); });
}

void FakeQuickConnectService::registerServer(const QString& qcId, quint16 nasPort, bool withRelay)
{
    m_servers.insert(qcId, Registration{nasPort, withRelay});
}

// Looked up before the registered servers, but just for "get_server_info"; another command for the
// same ID is still answered from registerServer().
void FakeQuickConnectService::redirectToSite(const QString& qcId, const QString& siteHost)
{
    m_sites.insert(qcId, siteHost);
}

FakeReply FakeQuickConnectService::serve(const RecordedRequest& request)
{
    // With exceptions turned off, a broken body parses to a discarded value. That is not an
    // object, so it gets errno 1, as does valid JSON of another kind such as an array.
    const Json body = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
    auto reply = [](const Json& value) { return FakeReply::json(QByteArray::fromStdString(value.dump())); };
    if (!body.is_object())
        return reply(Json{{"errno", 1}, {"errinfo", "invalid request"}});
    const QString qcId = QString::fromStdString(body.value("serverID", std::string()));
    const std::string command = body.value("command", std::string());
    if (m_sites.contains(qcId) && command == "get_server_info")
        return reply(Json{{"command", command}, {"errno", 4}, {"sites", Json::array({m_sites.value(qcId).toStdString()})}});
    const auto found = m_servers.find(qcId);
    if (found == m_servers.end())
        return reply(Json{{"command", command}, {"errno", 4}, {"errinfo", "Alias not found"}, {"sites", Json::array()}});
    const int port = found->port;
    // Names this fake itself as the control host, so a client that sends "request_tunnel" there
    // comes back to serve().
    const std::string control = "127.0.0.1:" + std::to_string(http().port());
    Json service = {{"port", port}};
    // A tunnel request yields a relay even for a server registered without one. For other commands
    // the relay appears just when withRelay is set, which lets a test make the client ask for the
    // tunnel first. Direct and relay address are the same local port.
    if (command == "request_tunnel") {
        if (m_refuseTunnel)
            return reply(Json{{"command", command}, {"errno", 4}, {"errinfo", "tunnel refused"}});
        service["relay_ip"] = "127.0.0.1";
        service["relay_port"] = port;
    } else if (found->withRelay) {
        service["relay_ip"] = "127.0.0.1";
        service["relay_port"] = port;
    }
    return reply(Json{{"command", command},
                      {"errno", 0},
                      {"server",
                       {{"ds_state", "CONNECTED"},
                        {"external", {{"ip", "127.0.0.1"}}},
                        {"interface", Json::array({{{"ip", "127.0.0.1"}, {"name", "eth0"}}})},
                        {"ipv6", Json::array()}}},
                      {"service", service},
                      {"env", {{"control_host", control}, {"relay_region", "test"}}}});
}

} // namespace vantelo::test
