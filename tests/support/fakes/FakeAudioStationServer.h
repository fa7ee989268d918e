#pragma once

#include "core/time/Clock.h"
#include "fakes/FakeMusicServer.h"
#include "fakes/FakeSubsonicLibrary.h"

#include <QDateTime>
#include <QSet>
#include <nlohmann/json.hpp>

namespace vantelo::test {

// Where a fake station places its APIs: each under a script of its own
// ("auth.cgi", "AudioStation/song.cgi", ...), or all under one shared
// script ("entry.cgi") told apart by "api", as later DSM versions do.
enum class FakeStationLayout { scriptPerApi, sharedScript };

// A Synology NAS with Audio Station over an in-memory library.
//
// "webapi/query.cgi" (SYNO.API.Info) lists the API paths of the layout; the
// auth API logs in (form fields "account", "passwd", "otp_code",
// "device_id", ...) and hands out the session as the cookie "id" and in
// "data"."sid", with a device token when asked ("did"; "device_id" when the
// login asks for version 7 or later). Every other API needs the session
// (cookie "id" or "_sid"); a session unused for longer than the idle time-out
// (fake clock) ends. Replies are HTTP 200 with {"success":true,"data":...} or
// {"success":false,"error":{"code":...}}: 119 without a valid session, 400
// for a wrong password, 403 for a missing one-time code (with the "errors"
// token and type "otp", or bare), 404 for a wrong code. A device id the NAS
// handed out skips the code.
//
// Lists page by "offset"/"limit" (no limit: all) and carry their total;
// songs filter by "album", "album_artist", "genre", "filter" (title) and
// "rating_filter" (at least that rating). Album and artist names stand for
// their ids. "updatesongs" replaces the entries [offset, offset+limit) of a
// playlist by "songs" ("-1" appends). Streams answer byte ranges.
class FakeAudioStationServer : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakeAudioStationServer(FakeSubsonicLibrary library = {},
                                    FakeStationLayout layout = FakeStationLayout::scriptPerApi,
                                    QObject* parent = nullptr);

    QString hostUrl() const { return baseUrl().toString(); }
    FakeSubsonicLibrary& library() { return m_library; }
    FakeStationLayout layout() const { return m_layout; }
    // The path (below "webapi/") the layout gives `api`.
    QString pathOf(const QString& api) const;

    void addUser(const QString& account, const QString& password);
    void requireOneTimeCode(const QString& account, const QString& code);
    // Asks for the code with a bare 403 (no token, no types).
    void refuseCodeBare(bool bare) { m_bareCodeRefusal = bare; }
    // An API behind the session check, at "webapi/" + path.
    void apiRoute(const QString& path, Handler handler);
    void setIdleTimeout(Clock::Duration timeout) { m_idleTimeout = timeout; }

    static FakeReply success(const nlohmann::ordered_json& data = nlohmann::ordered_json::object());
    static FakeReply success(const QByteArray& dataJson);
    static FakeReply failure(int code, const nlohmann::ordered_json& errors = nullptr);

    QString lastSid() const { return m_lastSid; }
    int loginCount() const { return m_logins; }
    void expireTokens() override { m_sessions.clear(); }
    void clearRequests() { http().clearRequests(); }
    // Requests that named `api` (and `method`, when given), in order.
    QList<RecordedRequest> callsOf(const QString& api, const QString& method = {}) const;

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    struct Session {
        QString account;
        QDateTime lastUsed;
    };

    FakeReply login(const RecordedRequest& request);
    FakeReply serve(const RecordedRequest& request, const QString& scriptApi);
    FakeReply answer(const QString& api, const RecordedRequest& request);

    // The library's APIs (FakeAudioStationLibrary.cpp).
    FakeReply songs(const RecordedRequest& request);
    FakeReply albums(const RecordedRequest& request);
    FakeReply artists(const RecordedRequest& request);
    FakeReply genres(const RecordedRequest& request);
    FakeReply folders(const RecordedRequest& request);
    FakeReply search(const RecordedRequest& request);
    FakeReply playlists(const RecordedRequest& request);
    FakeReply stream(const RecordedRequest& request);
    FakeReply cover(const RecordedRequest& request);
    FakeReply lyrics(const RecordedRequest& request);
    FakeReply lyricsSearch(const RecordedRequest& request);
    QByteArray songJson(const FakeSubsonicSong& song) const;
    QList<const FakeSubsonicSong*> songsMatching(const RecordedRequest& request);

    FakeSubsonicLibrary m_library;
    FakeStationLayout m_layout;
    QHash<QString, QString> m_passwords;
    QHash<QString, QString> m_codes;
    QHash<QString, QString> m_pending;  // pending two-step token -> account
    QHash<QString, Session> m_sessions; // sid -> session
    QSet<QString> m_trustedDevices;
    QString m_lastSid;
    int m_logins = 0;
    bool m_bareCodeRefusal = false;
    Clock::Duration m_idleTimeout = std::chrono::minutes(30);
    // Bumped by every change the server makes; the sorted song list of the
    // last listing is kept until then (or until the library's songs grow).
    quint64 m_revision = 0;
    struct SongListCache {
        QString key;
        quint64 revision = 0;
        qsizetype songCount = -1;
        QList<const FakeSubsonicSong*> list;
    };
    SongListCache m_songCache;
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
