#pragma once

#include "fakes/FakeMusicServer.h"

#include <QSet>
#include <nlohmann/json.hpp>

namespace vantelo::test {

// A Navidrome server with both interfaces. POST "auth/login" hands out a
// bearer token (plus a Subsonic salt and token); native "api/..." routes need
// "x-nd-authorization: Bearer <token>" and answer 401 otherwise; "rest/..."
// routes check the Subsonic parameters and answer the JSON envelope.
class FakeNavidromeServer : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakeNavidromeServer(QObject* parent = nullptr);

    void addUser(const QString& username, const QString& password);
    // A native route ("api/..." or any path outside "rest/"), behind the bearer check.
    void nativeRoute(const QByteArray& method, const QString& path, Handler handler);
    // A Subsonic-interface route for "rest/<method>" and "rest/<method>.view".
    void restRoute(const QString& method, Handler handler);
    FakeReply subsonicOk(const nlohmann::ordered_json& payload = nlohmann::ordered_json::object()) const;
    FakeReply subsonicFailure(int code, const QString& message) const;

    void setServerVersion(const QString& version) { m_serverVersion = version; }
    // The bearer token of the last login.
    QString lastToken() const { return m_lastToken; }
    int loginCount() const { return m_logins; }
    void expireTokens() override { m_tokens.clear(); }

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    FakeReply login(const RecordedRequest& request);

    QHash<QString, QString> m_passwords;
    QHash<QString, QString> m_tokens; // bearer token -> user
    QString m_serverVersion = QStringLiteral("0.53.3 (13af8ed4)");
    QString m_lastToken;
    int m_logins = 0;
};

} // namespace vantelo::test
