#pragma once

#include "fakes/FakeMusicServer.h"

#include <QSet>
#include <nlohmann/json.hpp>

namespace vantelo::test {

// A Synology NAS with Audio Station. "webapi/query.cgi" (SYNO.API.Info) lists
// the API paths; "webapi/auth.cgi" logs in (form fields "account", "passwd",
// "otp_code", "device_id", ...) and hands out the session as the cookie "id"
// and in "data"."sid", with a device token "did" when asked. Every other API
// needs the session (cookie "id" or "_sid") and answers HTTP 200 with
// {"success": false, "error": {"code": 119}} without it. Two-step users are
// refused with code 403, the type "otp" and a pending token until they send
// the code (or a device id the NAS handed out).
class FakeAudioStationServer : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakeAudioStationServer(QObject* parent = nullptr);

    void addUser(const QString& account, const QString& password);
    void requireOneTimeCode(const QString& account, const QString& code);
    // An API behind the session check, at "webapi/" + path.
    void apiRoute(const QString& path, Handler handler);

    static FakeReply success(const nlohmann::ordered_json& data = nlohmann::ordered_json::object());
    static FakeReply failure(int code, const nlohmann::ordered_json& errors = nullptr);

    QString lastSid() const { return m_lastSid; }
    int loginCount() const { return m_logins; }
    void expireTokens() override { m_sessions.clear(); }

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    FakeReply login(const RecordedRequest& request);

    QHash<QString, QString> m_passwords;
    QHash<QString, QString> m_codes;
    QHash<QString, QString> m_pending;  // pending two-step token -> account
    QHash<QString, QString> m_sessions; // sid -> account
    QSet<QString> m_trustedDevices;
    QString m_lastSid;
    int m_logins = 0;
};

// The QuickConnect directory: POST "/Serv.php" with the JSON commands
// "get_server_info" and "request_tunnel". IDs are registered with the NAS
// fake that answers for them; an ID can instead name another site.
class FakeQuickConnectService : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakeQuickConnectService(QObject* parent = nullptr);

    void registerServer(const QString& qcId, quint16 nasPort, bool withRelay = true);
    // Answers "get_server_info" for `qcId` with a site list naming `siteHost` instead.
    void redirectToSite(const QString& qcId, const QString& siteHost);
    void refuseTunnel(bool refuse) { m_refuseTunnel = refuse; }

protected:
    Verdict authenticate(const RecordedRequest&) override { return accept(QString()); }

private:
    FakeReply serve(const RecordedRequest& request);

    struct Registration {
        quint16 port = 0;
        bool withRelay = true;
    };
    QHash<QString, Registration> m_servers;
    QHash<QString, QString> m_sites;
    bool m_refuseTunnel = false;
};

} // namespace vantelo::test
