#include "fakes/FakeAudioStationServer.h"

#include "core/text/RandomText.h"

namespace vantelo::test {

namespace {
using Json = nlohmann::ordered_json;

QString cookieValue(const QByteArray& header, const QByteArray& name)
{
    for (const QByteArray& part : header.split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.startsWith(name + '='))
            return QString::fromUtf8(trimmed.mid(name.size() + 1));
    }
    return {};
}
} // namespace

FakeReply FakeAudioStationServer::success(const Json& data)
{
    return FakeReply::json(QByteArray::fromStdString(Json{{"data", data}, {"success", true}}.dump()));
}

FakeReply FakeAudioStationServer::failure(int code, const Json& errors)
{
    Json error = {{"code", code}};
    if (!errors.is_null())
        error["errors"] = errors;
    return FakeReply::json(QByteArray::fromStdString(Json{{"error", error}, {"success", false}}.dump()));
}

FakeAudioStationServer::FakeAudioStationServer(QObject* parent) : FakeMusicServer(parent)
{
    publicRoute("*", QStringLiteral("/webapi/query.cgi"), [](const RecordedRequest&, const Caller&) {
        return success(Json{{"SYNO.API.Auth", {{"maxVersion", 7}, {"minVersion", 1}, {"path", "auth.cgi"}}},
                            {"SYNO.AudioStation.Info",
                             {{"maxVersion", 4}, {"minVersion", 1}, {"path", "AudioStation/info.cgi"}}},
                            {"SYNO.AudioStation.Stream",
                             {{"maxVersion", 2}, {"minVersion", 1}, {"path", "AudioStation/stream.cgi"}}},
                            {"SYNO.AudioStation.Cover",
                             {{"maxVersion", 3}, {"minVersion", 1}, {"path", "AudioStation/cover.cgi"}}}});
    });
    publicRoute("*", QStringLiteral("/webapi/auth.cgi"),
                [this](const RecordedRequest& request, const Caller&) { return login(request); });
    apiRoute(QStringLiteral("AudioStation/info.cgi"), [](const RecordedRequest&, const Caller&) {
        return success(Json{{"version", 7036}, {"version_string", "7.0.3-5463"}, {"total", Json::object()}});
    });
}

void FakeAudioStationServer::addUser(const QString& account, const QString& password)
{
    m_passwords.insert(account, password);
}

void FakeAudioStationServer::requireOneTimeCode(const QString& account, const QString& code)
{
    m_codes.insert(account, code);
}

void FakeAudioStationServer::apiRoute(const QString& path, Handler handler)
{
    route("*", QStringLiteral("/webapi/") + path, std::move(handler));
}

FakeReply FakeAudioStationServer::login(const RecordedRequest& request)
{
    const QUrlQuery params = request.params();
    auto param = [&](const char* name) { return params.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    if (param("method") == QStringLiteral("logout"))
        return success();
    const QString account = param("account");
    const QString passwd = param("passwd");
    const bool pendingMatches = m_pending.value(passwd) == account && !account.isEmpty();
    if (!m_passwords.contains(account) || (m_passwords.value(account) != passwd && !pendingMatches))
        return failure(400);
    if (m_codes.contains(account) && !m_trustedDevices.contains(param("device_id"))) {
        if (param("otp_code").isEmpty()) {
            const QString token = randomAlphanumeric(16);
            m_pending.insert(token, account);
            return failure(403, Json{{"token", token.toStdString()}, {"types", Json::array({{{"type", "otp"}}})}});
        }
        if (param("otp_code") != m_codes.value(account))
            return failure(404);
    }
    ++m_logins;
    m_lastSid = randomAlphanumeric(22);
    m_sessions.insert(m_lastSid, account);
    Json data = {{"is_portal_port", false}, {"sid", m_lastSid.toStdString()}};
    QString did;
    if (param("enable_device_token") == QStringLiteral("yes")) {
        did = param("device_id").isEmpty() ? randomAlphanumeric(20) : param("device_id");
        m_trustedDevices.insert(did);
        data["did"] = did.toStdString();
    }
    FakeReply reply = success(data);
    reply.withHeader("Set-Cookie", "id=" + m_lastSid.toUtf8() + "; path=/; HttpOnly");
    if (!did.isEmpty())
        reply.withHeader("Set-Cookie", "did=" + did.toUtf8() + "; expires=Fri, 31 Dec 2027 23:59:59 GMT; path=/");
    return reply;
}

FakeMusicServer::Verdict FakeAudioStationServer::authenticate(const RecordedRequest& request)
{
    QString sid = cookieValue(request.header("cookie"), "id");
    if (sid.isEmpty())
        sid = request.params().queryItemValue(QStringLiteral("_sid"), QUrl::FullyDecoded);
    const auto account = m_sessions.find(sid);
    if (sid.isEmpty() || account == m_sessions.end())
        return refuse(failure(119));
    return accept(*account);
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

void FakeQuickConnectService::redirectToSite(const QString& qcId, const QString& siteHost)
{
    m_sites.insert(qcId, siteHost);
}

FakeReply FakeQuickConnectService::serve(const RecordedRequest& request)
{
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
    const std::string control = "127.0.0.1:" + std::to_string(http().port());
    Json service = {{"port", port}};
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
