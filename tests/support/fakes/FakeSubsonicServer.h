#pragma once

#include "fakes/FakeMusicServer.h"

namespace vantelo::test {

// A Subsonic REST server: every "rest/<method>" (also "<method>.view")
// checks "u", "v", "c" and the token or password form, and answers with the
// XML "subsonic-response" envelope (HTTP 200 also for API errors).
class FakeSubsonicServer : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakeSubsonicServer(QObject* parent = nullptr);

    void addUser(const QString& username, const QString& password);
    // Off: the token form is refused with code 41, as for LDAP users.
    void setTokenAuthSupported(bool supported) { m_tokenAuthSupported = supported; }
    // The "type" and "serverVersion" attributes of every envelope (none when empty).
    void setServerIdentity(const QString& type, const QString& serverVersion);

    // A route for "rest/<method>" and "rest/<method>.view" behind the check.
    void restRoute(const QString& method, Handler handler);
    // A successful envelope around `innerXml`, and an API error envelope.
    FakeReply ok(const QByteArray& innerXml = {}) const;
    FakeReply failure(int code, const QString& message) const;

    // Requests that authenticated with the password form ("p").
    int passwordFormCount() const { return m_passwordForms; }

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    QByteArray envelope(const QByteArray& status, const QByteArray& inner) const;

    QHash<QString, QString> m_passwords;
    bool m_tokenAuthSupported = true;
    QString m_type;
    QString m_serverVersion;
    int m_passwordForms = 0;
};

} // namespace vantelo::test
