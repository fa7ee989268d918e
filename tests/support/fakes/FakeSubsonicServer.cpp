/*
 * Answers Subsonic REST calls with XML replies in one shared envelope, over the routes of the base
 * music server. The authentication step checks a request's parameters against the user table and
 * yields either the user's name or a finished "failed" reply. Users and identity are read per
 * request, so later changes affect later replies.
 */
#include "fakes/FakeSubsonicServer.h"

#include "fakes/SubsonicAuthCheck.h"

namespace vantelo::test {

FakeSubsonicServer::FakeSubsonicServer(QObject* parent) : FakeMusicServer(parent)
{
    restRoute(QStringLiteral("ping"), [this](const RecordedRequest&, const Caller&) { return ok(); });
}

void FakeSubsonicServer::addUser(const QString& username, const QString& password)
{
    m_passwords.insert(username, password);
}

void FakeSubsonicServer::setServerIdentity(const QString& type, const QString& serverVersion)
{
    m_type = type;
    m_serverVersion = serverVersion;
}

// Registers one handler under both spellings, so "ping" answers at /rest/ping and /rest/ping.view.
void FakeSubsonicServer::restRoute(const QString& method, Handler handler)
{
    route("*", QStringLiteral("/rest/") + method, handler);
    route("*", QStringLiteral("/rest/") + method + QStringLiteral(".view"), handler);
}

// The inner XML is inserted verbatim, so callers must escape it first.
QByteArray FakeSubsonicServer::envelope(const QByteArray& status, const QByteArray& inner) const
{
    QByteArray head = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      R"(<subsonic-response xmlns="http://subsonic.org/restapi" status=")"
                      + status + R"(" version="1.16.1")";
    if (!m_type.isEmpty())
        head += " type=\"" + m_type.toUtf8() + '"';
    if (!m_serverVersion.isEmpty())
        head += " serverVersion=\"" + m_serverVersion.toUtf8() + '"';
    return head + '>' + inner + "</subsonic-response>";
}

FakeReply FakeSubsonicServer::ok(const QByteArray& innerXml) const
{
    return FakeReply::xml(envelope("ok", innerXml));
}

FakeReply FakeSubsonicServer::failure(int code, const QString& message) const
{
    // Escaping covers double quotes too, which would otherwise end the message attribute early.
    const QString escaped = message.toHtmlEscaped();
    return FakeReply::xml(
        envelope("failed", "<error code=\"" + QByteArray::number(code) + "\" message=\"" + escaped.toUtf8() + "\"/>"));
}

FakeMusicServer::Verdict FakeSubsonicServer::authenticate(const RecordedRequest& request)
{
    const SubsonicAuthResult result = checkSubsonicAuth(request.params(), m_passwords, m_tokenAuthSupported);
    // Relies on the check setting a failure whenever it gives no username.
    if (!result.username)
        return refuse(failure(result.failure->code, result.failure->message));
    // Adds 1 or 0; refused requests have already returned and are not counted.
    m_passwordForms += result.usedPasswordForm;
    return accept(*result.username);
}

} // namespace vantelo::test
