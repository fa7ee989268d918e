#pragma once

#include "core/time/Clock.h"
#include "fakes/FakeMusicServer.h"
#include "fakes/FakeSubsonicLibrary.h"

#include <QDateTime>
#include <nlohmann/json.hpp>

namespace vantelo::test {

struct FakeRadioStation {
    QString id;
    QString name;
    QString homePageUrl;
    QString streamUrl;
};

// A Navidrome server with both interfaces over an in-memory library.
//
// POST "auth/login" hands out a bearer token (plus a Subsonic salt and token);
// a wrong login gets 401 {"error":"Invalid username or password"}. A token
// lasts the session timeout from when it was handed out (fake clock; 24 h
// unless set), and every native reply carries a fresh one in
// "x-nd-authorization" (bare); a missing or expired bearer gets 401
// {"error":"Not authenticated"}.
//
// Native lists ("api/song", "api/album", "api/artist", "api/playlist",
// "api/playlist/<id>/tracks", "api/radio") page by "_start"/"_end" ("_end" at
// or below "_start": no limit), sort by "_sort"/"_order" (an unknown sort key
// is refused with 400), filter by the keys the client sends and carry
// "X-Total-Count". Playlist track ids are positions 1..n, renumbered after
// each DELETE; PUT stores exactly the fields its body names; a POST of
// "api/playlist" whose Content-Type is not exactly "application/json" is read
// as an M3U upload. "rest/..." routes check the Subsonic parameters and answer
// the JSON envelope, whose "serverVersion" is settable.
class FakeNavidromeServer : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakeNavidromeServer(FakeSubsonicLibrary library = {}, QObject* parent = nullptr);

    // "http://127.0.0.1:<port>/": the form hosts are stored in.
    QString hostUrl() const { return baseUrl().toString(); }
    FakeSubsonicLibrary& library() { return m_library; }
    QList<FakeRadioStation>& radioStations() { return m_radios; }

    void addUser(const QString& username, const QString& password);
    // A native route ("api/..." or any path outside "rest/"), behind the bearer check.
    void nativeRoute(const QByteArray& method, const QString& path, Handler handler);
    // A Subsonic-interface route for "rest/<method>" and "rest/<method>.view".
    void restRoute(const QString& method, Handler handler);
    FakeReply subsonicOk(const nlohmann::ordered_json& payload = nlohmann::ordered_json::object()) const;
    FakeReply subsonicFailure(int code, const QString& message) const;

    void setServerVersion(const QString& version) { m_serverVersion = version; }
    void setSessionTimeout(Clock::Duration timeout) { m_sessionTimeout = timeout; }
    // The bearer token of the last login.
    QString lastToken() const { return m_lastToken; }
    int loginCount() const { return m_logins; }
    void expireTokens() override { m_tokens.clear(); }

    // Requests received with `method` for `path` (no query), in order.
    QList<RecordedRequest> requestsOf(const QByteArray& method, const QString& path) const;
    void clearRequests() { http().clearRequests(); }

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    struct Session {
        QString username;
        QDateTime expiresAt;
    };

    FakeReply login(const RecordedRequest& request);
    QString issueToken(const QString& username);
    // The native reply with a fresh token for the caller.
    FakeReply withFreshToken(FakeReply reply, const Caller& caller);
    FakeReply answerNative(const RecordedRequest& request, const Caller& caller);
    void addSubsonicRoutes();

    FakeSubsonicLibrary m_library;
    QList<FakeRadioStation> m_radios;
    QHash<QString, QString> m_passwords;
    QHash<QString, Session> m_tokens; // bearer token -> session
    QString m_serverVersion = QStringLiteral("0.53.3 (13af8ed4)");
    Clock::Duration m_sessionTimeout = std::chrono::hours(24);
    QString m_lastToken;
    int m_logins = 0;
    int m_nextPlaylistNumber = 1;
    // Bumped by every change the server makes. The song list of the last
    // listing is kept in its order until the server changes something or the
    // library's song list grows or moves (tests that edit songs in place, in
    // the fields lists sort or filter by, do so before listing).
    quint64 m_revision = 0;
    struct SongListCache {
        QString key;
        quint64 revision = 0;
        qsizetype songCount = -1;
        const void* songs = nullptr;
        QList<const FakeSubsonicSong*> list;
    };
    SongListCache m_songListCache;

    friend class FakeNavidromeNative;
};

} // namespace vantelo::test
