#pragma once

#include "fakes/FakeMusicServer.h"
#include "fakes/FakeSubsonicLibrary.h"

#include <QSet>

namespace vantelo::test {

class FakePlexServer;

// One way to reach a server as the account service lists it.
struct FakePlexConnection {
    QString protocol = QStringLiteral("http");
    QString address = QStringLiteral("127.0.0.1");
    int port = 0; // 0: the attribute is left out
    QString uri;
    bool local = true;
    bool relay = false;
};

// A resource of the account: a server (`server` set, owned or shared with the
// account) or any other device (a "player").
struct FakePlexResource {
    QString name;
    QString provides = QStringLiteral("server");
    bool owned = true;
    QString clientIdentifier;
    QList<FakePlexConnection> connections;
};

// The Plex account service. POST "/api/v2/users/signin" (JSON or form body:
// "login", "password", "rememberMe", "verificationCode") needs the
// "X-Plex-Client-Identifier" and "X-Plex-Product" headers; it answers 201
// with the account as XML, or 401 with an XML error (1001 wrong password,
// 1029, in the second "error" element, verification code needed or wrong).
// GET "/api/v2/resources" lists the account's resources and needs
// "X-Plex-Token".
class FakePlexAccountService : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakePlexAccountService(QObject* parent = nullptr);

    void addUser(const QString& login, const QString& password);
    // Two-step verification: sign-ins must carry this code.
    void requireVerificationCode(const QString& login, const QString& code);
    // Lists `server` among the account's resources under `name`, reachable by
    // one local plain connection to the fake itself.
    void addServer(FakePlexServer& server, const QString& name);
    // Any resource, listed as it is.
    void addResource(FakePlexResource resource);
    QList<FakePlexResource>& resources() { return m_resources; }

    bool isValidToken(const QString& token) const { return m_tokens.contains(token); }
    QString lastToken() const { return m_lastToken; }
    int signInCount() const { return m_signIns; }
    void expireTokens() override { m_tokens.clear(); }

    static FakeReply errorReply(const QByteArray& code, const QByteArray& message, int status = 401);

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    FakeReply signIn(const RecordedRequest& request);
    FakeReply listResources() const;

    QHash<QString, QString> m_passwords;
    QHash<QString, QString> m_codes;
    QHash<QString, QString> m_tokens; // token -> login
    QList<FakePlexResource> m_resources;
    QString m_lastToken;
    int m_signIns = 0;
};

// A Plex Media Server over a test-built library (music section "1", and a
// movie section "2"). It accepts the tokens its account service handed out,
// in the "X-Plex-Token" header or query; others get 401 with an HTML page.
//
// Lists page by "X-Plex-Container-Start"/"-Size" (query or headers) and
// carry "offset", "size" and "totalSize"; "library/sections/<key>/all"
// filters by "type" (10 tracks, 9 albums, 8 artists), "title", "userRating",
// "artist.id" and "album.id" and sorts by "sort". Item details, children,
// hubs search, playlists (entries with "playlistItemID"; an added "uri" of
// another machine adds nothing), ":/rate", ":/timeline", ":/scrobble" (both
// change the library), lyric streams, metadata agents and matches, part files
// with byte ranges and both transcoders.
class FakePlexServer : public FakeMusicServer {
    Q_OBJECT
public:
    explicit FakePlexServer(FakePlexAccountService& account, FakeSubsonicLibrary library = {},
                            QObject* parent = nullptr);

    QString machineIdentifier() const { return QStringLiteral("fake-machine-7c1e"); }
    FakeSubsonicLibrary& library() { return m_library; }
    // Without it the server has only its movie section.
    void setMusicSection(bool present) { m_musicSection = present; }
    void setSectionRefreshing(bool refreshing) { m_refreshing = refreshing; }

    // Requests received with `method` for `path` (no query), in order.
    QList<RecordedRequest> requestsOf(const QByteArray& method, const QString& path) const;
    void clearRequests() { http().clearRequests(); }
    // The matches offered for an item and the match applied to it.
    QHash<QString, QString> appliedMatches; // item id -> guid

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    FakeReply sections() const;
    FakeReply sectionItems(const RecordedRequest& request, const QString& rest);
    FakeReply metadata(const RecordedRequest& request, const QString& rest);
    FakeReply search(const RecordedRequest& request) const;
    FakeReply playlists(const RecordedRequest& request, const QString& rest);
    FakeReply rate(const RecordedRequest& request);
    FakeReply played(const RecordedRequest& request, bool timeline);
    FakeReply agents() const;

    FakePlexAccountService& m_account;
    FakeSubsonicLibrary m_library;
    bool m_musicSection = true;
    bool m_refreshing = false;
    int m_nextPlaylist = 1;
    int m_nextEntry = 1;
    QHash<QString, QList<int>> m_entryIds; // playlist id -> playlistItemID per entry
    // The ordered song list of the last listing, kept while its key and the library stay the same.
    QString m_listKey;
    qsizetype m_listSongCount = -1;
    QList<const FakeSubsonicSong*> m_list;
};

} // namespace vantelo::test

namespace vantelo::test {

// An account service with one server, "Den", that serves `library`: the pair
// a Plex login needs. The account's users are added with addUser.
struct FakePlexServers {
    explicit FakePlexServers(FakeSubsonicLibrary library = {}) : media(account, std::move(library))
    {
        account.addServer(media, QStringLiteral("Den"));
    }
    void addUser(const QString& login, const QString& password) { account.addUser(login, password); }
    // The media server's address, as the record's first host.
    QString hostUrl() const { return media.baseUrl().toString(); }
    FakeSubsonicLibrary& library() { return media.library(); }

    FakePlexAccountService account;
    FakePlexServer media;
};

} // namespace vantelo::test
