#include "fakes/FakeMediaBrowserServer.h"

#include "core/text/RandomText.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace vantelo::test {

namespace {
using Json = nlohmann::ordered_json;
} // namespace

QMap<QString, QString> FakeMediaBrowserServer::mediaBrowserFields(const QByteArray& value)
{
    QMap<QString, QString> fields;
    const QString text = QString::fromUtf8(value);
    if (!text.startsWith(QStringLiteral("MediaBrowser "), Qt::CaseInsensitive)
        && !text.startsWith(QStringLiteral("Emby "), Qt::CaseInsensitive))
        return fields;
    static const QRegularExpression pair(QStringLiteral(R"re((\w+)="([^"]*)")re"));
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        fields.insert(match.captured(1), match.captured(2));
    }
    return fields;
}

FakeMediaBrowserServer::FakeMediaBrowserServer(QString productName, QString version, QObject* parent)
    : FakeMusicServer(parent), m_productName(std::move(productName)), m_version(std::move(version))
{
    publicRoute("POST", QStringLiteral("/Users/AuthenticateByName"),
                [this](const RecordedRequest& request, const Caller&) { return login(request); });
    publicRoute("GET", QStringLiteral("/System/Ping"), [this](const RecordedRequest&, const Caller&) {
        return FakeReply::text('"' + m_productName.toUtf8() + '"', "application/json");
    });
    route("GET", QStringLiteral("/System/Info"), [this](const RecordedRequest&, const Caller&) {
        return jsonReply(Json{{"ServerName", "fake"}, {"Version", m_version.toStdString()}, {"Id", "server-1"}});
    });
}

void FakeMediaBrowserServer::addUser(const QString& username, const QString& password)
{
    m_passwords.insert(username, password);
}

FakeReply FakeMediaBrowserServer::login(const RecordedRequest& request)
{
    const QMap<QString, QString> fields = mediaBrowserFields(request.header("authorization"));
    for (const char* required : {"Client", "Device", "DeviceId", "Version"}) {
        if (fields.value(QLatin1String(required)).isEmpty())
            return FakeReply::text("Request does not contain a valid authorization header", "text/plain", 400);
    }
    const Json body = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
    if (!body.is_object())
        return FakeReply::text("Invalid request body", "text/plain", 400);
    const QString user = QString::fromStdString(body.value("Username", std::string()));
    const QString password = QString::fromStdString(body.value("Pw", std::string()));
    if (!m_passwords.contains(user) || m_passwords.value(user) != password)
        return FakeReply::text("Invalid username or password entered.", "text/plain", 401);
    ++m_logins;
    m_lastLoginFields = fields;
    m_lastToken = randomAlphanumeric(32).toLower();
    m_tokens.insert(m_lastToken, user);
    return jsonReply(Json{{"User", {{"Name", user.toStdString()}, {"Id", userIdOf(user).toStdString()},
                                    {"PrimaryImageTag", "avatar-tag"}}},
                          {"SessionInfo", {{"DeviceId", fields.value(QStringLiteral("DeviceId")).toStdString()}}},
                          {"AccessToken", m_lastToken.toStdString()},
                          {"ServerId", "server-1"}});
}

QString FakeMediaBrowserServer::tokenOf(const RecordedRequest& request) const
{
    return mediaBrowserFields(request.header("authorization")).value(QStringLiteral("Token"));
}

FakeMusicServer::Verdict FakeMediaBrowserServer::authenticate(const RecordedRequest& request)
{
    const QString token = tokenOf(request);
    const auto user = m_tokens.find(token);
    if (token.isEmpty() || user == m_tokens.end())
        return refuse(unauthorized());
    return accept(*user);
}

FakeEmbyServer::FakeEmbyServer(QObject* parent)
    : FakeMediaBrowserServer(QStringLiteral("Emby Server"), QStringLiteral("4.8.10.0"), parent)
{
}

QString FakeEmbyServer::tokenOf(const RecordedRequest& request) const
{
    for (const QByteArray& header : {QByteArray("authorization"), QByteArray("x-emby-authorization")}) {
        const QString token = mediaBrowserFields(request.header(header)).value(QStringLiteral("Token"));
        if (!token.isEmpty())
            return token;
    }
    if (!request.header("x-emby-token").isEmpty())
        return QString::fromUtf8(request.header("x-emby-token"));
    return request.query.queryItemValue(QStringLiteral("api_key"));
}

FakeReply FakeEmbyServer::unauthorized() const
{
    return FakeReply::text("Access token is invalid or expired.", "text/plain", 401);
}

FakeJellyfinServer::FakeJellyfinServer(QObject* parent)
    : FakeMediaBrowserServer(QStringLiteral("Jellyfin Server"), QStringLiteral("10.9.11"), parent)
{
}

QString FakeJellyfinServer::tokenOf(const RecordedRequest& request) const
{
    const QString token = FakeMediaBrowserServer::tokenOf(request);
    if (!token.isEmpty())
        return token;
    for (const QByteArray& header : {QByteArray("x-emby-token"), QByteArray("x-mediabrowser-token")}) {
        if (!request.header(header).isEmpty())
            return QString::fromUtf8(request.header(header));
    }
    return request.query.queryItemValue(QStringLiteral("api_key"));
}

FakeReply FakeJellyfinServer::unauthorized() const { return FakeReply::statusOnly(401); }

} // namespace vantelo::test
