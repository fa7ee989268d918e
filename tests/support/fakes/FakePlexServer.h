#pragma once

#include "fakes/FakeMusicServer.h"

#include <QSet>

namespace vantelo::test {

class FakePlexServer;

// The Plex account service. POST "/api/v2/users/signin" (JSON or form body:
// "login", "password", "rememberMe", "verificationCode") needs the
// "X-Plex-Client-Identifier" header; it answers 201 with the account as XML,
// or 401 with an XML error (1001 wrong password, 1029 verification code
// needed or wrong). GET "/api/v2/resources" lists the servers of the account
// and needs "X-Plex-Token".
class FakePlexAccountService : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakePlexAccountService(QObject* parent = nullptr);

    void addUser(const QString& login, const QString& password);
    // Two-step verification: sign-ins must carry this code.
    void requireVerificationCode(const QString& login, const QString& code);
    // Lists `server` among the account's resources under `name`.
    void addServer(FakePlexServer& server, const QString& name);

    bool isValidToken(const QString& token) const { return m_tokens.contains(token); }
    QString lastToken() const { return m_lastToken; }
    int signInCount() const { return m_signIns; }
    void expireTokens() override { m_tokens.clear(); }

    static FakeReply errorReply(const QByteArray& code, const QByteArray& message, int status = 401);

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    FakeReply signIn(const RecordedRequest& request);
    FakeReply resources() const;

    QHash<QString, QString> m_passwords;
    QHash<QString, QString> m_codes;
    QHash<QString, QString> m_tokens; // token -> login
    QList<std::pair<QString, FakePlexServer*>> m_servers;
    QString m_lastToken;
    int m_signIns = 0;
};

// A Plex Media Server that accepts the tokens its account service handed out,
// in the "X-Plex-Token" header or query; others get 401 with an HTML page.
class FakePlexServer : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakePlexServer(FakePlexAccountService& account, QObject* parent = nullptr);

    QString machineIdentifier() const { return QStringLiteral("fake-machine-7c1e"); }

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    FakePlexAccountService& m_account;
};

} // namespace vantelo::test
