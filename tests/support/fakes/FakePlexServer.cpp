#include "fakes/FakePlexServer.h"

#include "core/text/RandomText.h"

#include <nlohmann/json.hpp>

namespace vantelo::test {

namespace {

QByteArray attribute(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

QString tokenOf(const RecordedRequest& request)
{
    if (!request.header("x-plex-token").isEmpty())
        return QString::fromUtf8(request.header("x-plex-token"));
    return request.query.queryItemValue(QStringLiteral("X-Plex-Token"));
}

} // namespace

FakeReply FakePlexAccountService::errorReply(const QByteArray& code, const QByteArray& message, int status)
{
    return FakeReply::xml(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                          R"(<errors><error code=")" + code + R"(" message=")" + message + R"(" status=")"
                              + QByteArray::number(status) + R"("/></errors>)",
                          status);
}

FakePlexAccountService::FakePlexAccountService(QObject* parent) : FakeMusicServer(parent)
{
    publicRoute("POST", QStringLiteral("/api/v2/users/signin"),
                [this](const RecordedRequest& request, const Caller&) { return signIn(request); });
    route("GET", QStringLiteral("/api/v2/resources"),
          [this](const RecordedRequest&, const Caller&) { return resources(); });
}

void FakePlexAccountService::addUser(const QString& login, const QString& password)
{
    m_passwords.insert(login, password);
}

void FakePlexAccountService::requireVerificationCode(const QString& login, const QString& code)
{
    m_codes.insert(login, code);
}

void FakePlexAccountService::addServer(FakePlexServer& server, const QString& name)
{
    m_servers.emplaceBack(name, &server);
}

FakeReply FakePlexAccountService::signIn(const RecordedRequest& request)
{
    if (request.header("x-plex-client-identifier").isEmpty())
        return errorReply("1000", "X-Plex-Client-Identifier is missing", 400);
    QString login;
    QString password;
    QString code;
    if (request.header("content-type").startsWith("application/json")) {
        const auto body = nlohmann::json::parse(request.body.begin(), request.body.end(), nullptr, false);
        if (body.is_object()) {
            login = QString::fromStdString(body.value("login", std::string()));
            password = QString::fromStdString(body.value("password", std::string()));
            code = QString::fromStdString(body.value("verificationCode", std::string()));
        }
    } else {
        const QUrlQuery params = request.params();
        login = params.queryItemValue(QStringLiteral("login"), QUrl::FullyDecoded);
        password = params.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
        code = params.queryItemValue(QStringLiteral("verificationCode"), QUrl::FullyDecoded);
    }
    if (!m_passwords.contains(login) || m_passwords.value(login) != password)
        return errorReply("1001", "User could not be authenticated");
    if (m_codes.contains(login) && m_codes.value(login) != code)
        return errorReply("1029", "Please enter the verification code");
    ++m_signIns;
    m_lastToken = randomAlphanumeric(20);
    m_tokens.insert(m_lastToken, login);
    return FakeReply::xml(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                          R"(<user id="9001" uuid="a1b2c3" username=")" + attribute(login) + R"(" title=")"
                              + attribute(login) + R"(" email="ann@example.invalid" thumb="https://plex.example.invalid/users/a1b2c3/avatar" authToken=")"
                              + attribute(m_lastToken) + R"(" twoFactorEnabled=")" + (m_codes.contains(login) ? "1" : "0")
                              + R"(" home="0" maxHomeSize="15"/>)",
                          201);
}

FakeReply FakePlexAccountService::resources() const
{
    QByteArray body = R"(<?xml version="1.0" encoding="UTF-8"?><MediaContainer size=")"
                      + QByteArray::number(m_servers.size()) + "\">";
    for (const auto& [name, server] : m_servers) {
        const QByteArray port = QByteArray::number(server->http().port());
        body += R"(<resource name=")" + attribute(name) + R"(" product="Plex Media Server" productVersion="1.40.0" )"
                R"(platform="Linux" clientIdentifier=")" + attribute(server->machineIdentifier())
                + R"(" provides="server" owned="1" home="0" relay="1" presence="1" httpsRequired="0" accessToken=")"
                + attribute(m_lastToken) + R"("><connections>)"
                R"(<connection protocol="http" address="127.0.0.1" port=")" + port
                + R"(" uri="http://127.0.0.1:)" + port + R"(" local="1" relay="0" IPv6="0"/>)"
                  R"(</connections></resource>)";
    }
    return FakeReply::xml(body + "</MediaContainer>");
}

FakeMusicServer::Verdict FakePlexAccountService::authenticate(const RecordedRequest& request)
{
    const auto login = m_tokens.find(tokenOf(request));
    if (login == m_tokens.end())
        return refuse(errorReply("1001", "User could not be authenticated"));
    return accept(*login);
}

FakePlexServer::FakePlexServer(FakePlexAccountService& account, QObject* parent)
    : FakeMusicServer(parent), m_account(account)
{
    route("GET", QStringLiteral("/"), [this](const RecordedRequest&, const Caller&) {
        return FakeReply::xml(R"(<?xml version="1.0" encoding="UTF-8"?><MediaContainer size="0" machineIdentifier=")"
                              + attribute(machineIdentifier())
                              + R"(" version="1.40.0.7998" friendlyName="Fake Plex" platform="Linux"/>)");
    });
}

FakeMusicServer::Verdict FakePlexServer::authenticate(const RecordedRequest& request)
{
    const QString token = tokenOf(request);
    if (token.isEmpty() || !m_account.isValidToken(token))
        return refuse(FakeReply::text("<html><head><title>Unauthorized</title></head><body><h1>401 Unauthorized</h1>"
                                      "</body></html>",
                                      "text/html", 401));
    return accept(token);
}

} // namespace vantelo::test
