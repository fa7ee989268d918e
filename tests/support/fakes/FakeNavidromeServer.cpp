#include "fakes/FakeNavidromeServer.h"

#include "core/text/Digest.h"
#include "core/text/RandomText.h"
#include "fakes/SubsonicAuthCheck.h"

namespace vantelo::test {

namespace {
using Json = nlohmann::ordered_json;
} // namespace

FakeNavidromeServer::FakeNavidromeServer(QObject* parent) : FakeMusicServer(parent)
{
    publicRoute("POST", QStringLiteral("/auth/login"),
                [this](const RecordedRequest& request, const Caller&) { return login(request); });
    nativeRoute("GET", QStringLiteral("/api/keepalive/keepalive"), [](const RecordedRequest&, const Caller&) {
        return jsonReply(Json{{"response", "ok"}, {"id", "keepalive"}});
    });
    restRoute(QStringLiteral("ping"), [this](const RecordedRequest&, const Caller&) { return subsonicOk(); });
}

void FakeNavidromeServer::addUser(const QString& username, const QString& password)
{
    m_passwords.insert(username, password);
}

void FakeNavidromeServer::nativeRoute(const QByteArray& method, const QString& path, Handler handler)
{
    route(method, path, std::move(handler));
}

void FakeNavidromeServer::restRoute(const QString& method, Handler handler)
{
    route("*", QStringLiteral("/rest/") + method, handler);
    route("*", QStringLiteral("/rest/") + method + QStringLiteral(".view"), handler);
}

FakeReply FakeNavidromeServer::subsonicOk(const Json& payload) const
{
    Json response = {{"status", "ok"}, {"version", "1.16.1"}, {"type", "navidrome"},
                     {"serverVersion", m_serverVersion.toStdString()}, {"openSubsonic", true}};
    for (const auto& [key, value] : payload.items())
        response[key] = value;
    return jsonReply(Json{{"subsonic-response", response}});
}

FakeReply FakeNavidromeServer::subsonicFailure(int code, const QString& message) const
{
    const Json response = {{"status", "failed"}, {"version", "1.16.1"}, {"type", "navidrome"},
                           {"serverVersion", m_serverVersion.toStdString()}, {"openSubsonic", true},
                           {"error", {{"code", code}, {"message", message.toStdString()}}}};
    return jsonReply(Json{{"subsonic-response", response}});
}

FakeReply FakeNavidromeServer::login(const RecordedRequest& request)
{
    const Json body = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
    const QString user = QString::fromStdString(body.value("username", std::string()));
    const QString password = QString::fromStdString(body.value("password", std::string()));
    if (!m_passwords.contains(user) || m_passwords.value(user) != password)
        return jsonReply(Json{{"error", "Invalid username or password"}}, 401);
    ++m_logins;
    m_lastToken = QStringLiteral("nd.") + randomAlphanumeric(24);
    m_tokens.insert(m_lastToken, user);
    const QString salt = randomAlphanumeric(6);
    return jsonReply(Json{{"id", ("user-" + user).toStdString()},
                          {"isAdmin", false},
                          {"name", user.toStdString()},
                          {"subsonicSalt", salt.toStdString()},
                          {"subsonicToken", md5Hex(password + salt).toStdString()},
                          {"token", m_lastToken.toStdString()},
                          {"username", user.toStdString()}});
}

FakeMusicServer::Verdict FakeNavidromeServer::authenticate(const RecordedRequest& request)
{
    if (request.path.startsWith(QStringLiteral("/rest/"))) {
        const SubsonicAuthResult result = checkSubsonicAuth(request.params(), m_passwords);
        if (!result.username)
            return refuse(subsonicFailure(result.failure->code, result.failure->message));
        return accept(*result.username);
    }
    const QByteArray header = request.header("x-nd-authorization");
    if (!header.startsWith("Bearer "))
        return refuse(jsonReply(Json{{"error", "Authorization header not found"}}, 401));
    const auto user = m_tokens.find(QString::fromUtf8(header.mid(7)));
    if (user == m_tokens.end())
        return refuse(jsonReply(Json{{"error", "Token expired"}}, 401));
    return accept(*user);
}

} // namespace vantelo::test
