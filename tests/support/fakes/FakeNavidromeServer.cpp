/*
 * Sets up the fake server's routes, logins and sessions, and answers its Subsonic calls from the
 * in-memory library. A request is checked by authenticate(), by query credentials under "/rest/"
 * and by session token elsewhere, and its handler receives the caller's name. Native replies leave
 * through withFreshToken(), which hands out a new token, while Subsonic replies are wrapped by
 * subsonicOk() or subsonicFailure(). Handlers that change the library raise m_revision, so that
 * the cached native song list is rebuilt.
 */
#include "fakes/FakeNavidromeServer.h"

#include "core/text/Digest.h"
#include "core/text/RandomText.h"
#include "fakes/FakeNavidromeItems.h"
#include "fakes/SubsonicAuthCheck.h"

namespace vantelo::test {

namespace {

using Json = nlohmann::ordered_json;

// Codes sent in the "error" object of a failed Subsonic reply: the first for ids not in the
// library, the second for a rating out of range.
constexpr int kNdNotFound = 70;
constexpr int kNdGeneric = 0;

QDateTime ndNow() { return Clock::instance().now(); }

std::string ndUtf8(const QString& text) { return text.toStdString(); }

} // namespace

FakeNavidromeServer::FakeNavidromeServer(FakeSubsonicLibrary library, QObject* parent)
    : FakeMusicServer(parent), m_library(std::move(library))
{
    // Login is a public route because the caller has no token yet; the reply supplies the first
    // one.
    publicRoute("POST", QStringLiteral("/auth/login"),
                [this](const RecordedRequest& request, const Caller&) { return login(request); });
    // Needs a route of its own: answerNative() knows no such resource and would answer 404. Its
    // use lies in the fresh token that nativeRoute() adds to the reply.
    nativeRoute("GET", QStringLiteral("/api/keepalive/keepalive"), [](const RecordedRequest&, const Caller&) {
        return jsonReply(Json{{"response", "ok"}, {"id", "keepalive"}});
    });
    // Every other native path: lists, items and playlist edits.
    nativeRoute("*", QStringLiteral("/api/"), [this](const RecordedRequest& request, const Caller& caller) {
        return answerNative(request, caller);
    });
    addSubsonicRoutes();
}

// Adding a name again replaces its password. Passwords are kept as plain text because login()
// compares them directly and hashes them with a new salt each time.
void FakeNavidromeServer::addUser(const QString& username, const QString& password)
{
    m_passwords.insert(username, password);
}

void FakeNavidromeServer::nativeRoute(const QByteArray& method, const QString& path, Handler handler)
{
    // Wrapping the handler here gives each native reply a new token, including the 400 and 404
    // answers, without the handlers having to know about sessions.
    auto withToken = [this, handler = std::move(handler)](const RecordedRequest& request, const Caller& caller) {
        return withFreshToken(handler(request, caller), caller);
    };
    // A trailing slash marks a prefix: "/api/" takes the paths below it, while
    // "/api/keepalive/keepalive" matches just itself.
    if (path.endsWith(u'/'))
        prefixRoute(method, path, std::move(withToken));
    else
        route(method, path, std::move(withToken));
}

// Registers both spellings of a Subsonic call, such as "/rest/ping" and "/rest/ping.view", for any
// HTTP method. The handler is used twice, so it is copied and not moved.
void FakeNavidromeServer::restRoute(const QString& method, Handler handler)
{
    route("*", QStringLiteral("/rest/") + method, handler);
    route("*", QStringLiteral("/rest/") + method + QStringLiteral(".view"), handler);
}

FakeReply FakeNavidromeServer::subsonicOk(const Json& payload) const
{
    Json response = {{"status", "ok"}, {"version", "1.16.1"}, {"type", "navidrome"},
                     {"serverVersion", ndUtf8(m_serverVersion)}, {"openSubsonic", true}};
    // The payload's keys are placed beside "status" and "version", not in an object of their own;
    // a payload key with one of those names would overwrite it.
    for (const auto& [key, value] : payload.items())
        response[key] = value;
    return jsonReply(Json{{"subsonic-response", response}});
}

FakeReply FakeNavidromeServer::subsonicFailure(int code, const QString& message) const
{
    const Json response = {{"status", "failed"}, {"version", "1.16.1"}, {"type", "navidrome"},
                           {"serverVersion", ndUtf8(m_serverVersion)}, {"openSubsonic", true},
                           {"error", {{"code", code}, {"message", ndUtf8(message)}}}};
    return jsonReply(Json{{"subsonic-response", response}});
}

// Returns copies of the recorded requests that match exactly, in recorded order. The path is
// compared whole, so "/rest/ping" does not find calls made to "/rest/ping.view".
QList<RecordedRequest> FakeNavidromeServer::requestsOf(const QByteArray& method, const QString& path) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : requests()) {
        if (request.method == method && request.path == path)
            found << request;
    }
    return found;
}

// ---- sessions

QString FakeNavidromeServer::issueToken(const QString& username)
{
    const QString token = QStringLiteral("nd.") + randomAlphanumeric(24);
    // Stores the moment of expiry, not the time of issue, so a later change of m_sessionTimeout
    // does not affect tokens already given out. Earlier tokens of the user are left in place and
    // run to their own end.
    m_tokens.insert(token, Session{username, ndNow().addMSecs(
                                                 std::chrono::duration_cast<std::chrono::milliseconds>(m_sessionTimeout)
                                                     .count())});
    return token;
}

FakeReply FakeNavidromeServer::withFreshToken(FakeReply reply, const Caller& caller)
{
    // Without a user name there is no session to extend, so the reply goes out unchanged.
    // Otherwise each native call starts a new full timeout, and a client that keeps calling and
    // adopts the new token stays logged in.
    if (!caller.username.isEmpty())
        reply.withHeader("x-nd-authorization", issueToken(caller.username).toUtf8());
    return reply;
}

FakeReply FakeNavidromeServer::login(const RecordedRequest& request)
{
    // Parsing does not throw: malformed text or a body that is no object leaves both name and
    // password empty.
    const Json body = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
    const QString user = body.is_object() ? QString::fromStdString(body.value("username", std::string())) : QString();
    const QString password =
        body.is_object() ? QString::fromStdString(body.value("password", std::string())) : QString();
    // The contains() test matters because value() returns an empty string for an unknown user,
    // which would equal an empty password. Both failures give the same answer.
    if (!m_passwords.contains(user) || m_passwords.value(user) != password)
        return jsonReply(Json{{"error", "Invalid username or password"}}, 401);
    // Counts successful logins only. m_lastToken is likewise set here and not by the tokens that
    // withFreshToken() issues.
    ++m_logins;
    m_lastToken = issueToken(user);
    // Gives the client what it needs for "/rest/" calls without the password itself: for password
    // "pw" and salt "a1B2c3", the token is the MD5 of "pwa1B2c3" in hex.
    const QString salt = randomAlphanumeric(6);
    return jsonReply(Json{{"id", ndUtf8(QStringLiteral("user-") + user)},
                          {"isAdmin", false},
                          {"name", ndUtf8(user)},
                          {"subsonicSalt", ndUtf8(salt)},
                          {"subsonicToken", ndUtf8(md5Hex(password + salt))},
                          {"token", ndUtf8(m_lastToken)},
                          {"username", ndUtf8(user)}});
}

FakeMusicServer::Verdict FakeNavidromeServer::authenticate(const RecordedRequest& request)
{
    if (request.path.startsWith(QStringLiteral("/rest/"))) {
        // When no user name comes back the failure is read at once, so checkSubsonicAuth() must
        // fill in one or the other. The refusal uses the Subsonic envelope, unlike the plain 401
        // below.
        const SubsonicAuthResult result = checkSubsonicAuth(request.params(), m_passwords);
        if (!result.username)
            return refuse(subsonicFailure(result.failure->code, result.failure->message));
        return accept(*result.username);
    }
    const QByteArray header = request.header("x-nd-authorization");
    // Skips the 7 characters of "Bearer ". A missing or differently formed header yields the end
    // iterator, so it is refused by the same test as an unknown token.
    const auto session = header.startsWith("Bearer ") ? m_tokens.constFind(QString::fromUtf8(header.mid(7)))
                                                      : m_tokens.constEnd();
    // The end of the session is exclusive: a token that expires at exactly the current time is
    // already refused.
    if (session == m_tokens.constEnd() || session->expiresAt <= ndNow())
        return refuse(jsonReply(Json{{"error", "Not authenticated"}}, 401));
    return accept(session->username);
}

// ---- the Subsonic interface

void FakeNavidromeServer::addSubsonicRoutes()
{
    // The handlers capture the server and read the library when called, so changes made after
    // construction show up in the replies.
    restRoute(QStringLiteral("ping"), [this](const RecordedRequest&, const Caller&) { return subsonicOk(); });
    restRoute(QStringLiteral("getScanStatus"), [this](const RecordedRequest&, const Caller&) {
        return subsonicOk(Json{{"scanStatus",
                                {{"scanning", m_library.scanning},
                                 {"count", m_library.songs.size()},
                                 {"folderCount", m_library.folders.size()},
                                 {"lastScan", "2024-03-01T08:00:00Z"}}}});
    });
    restRoute(QStringLiteral("getGenres"), [this](const RecordedRequest&, const Caller&) {
        // Genres are taken from albums, and albums without one are skipped. Two "Jazz" albums of
        // 10 and 8 songs give 18 songs and 2 albums. QMap starts each pair at zero and keeps the
        // genres sorted by name.
        QMap<QString, std::pair<qint64, qint64>> counts; // genre -> songs, albums
        for (const FakeSubsonicAlbum& album : m_library.albums) {
            if (album.genre.isEmpty())
                continue;
            counts[album.genre].first += m_library.songsOfAlbum(album.id).size();
            counts[album.genre].second += 1;
        }
        Json genres = Json::array();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            genres.push_back({{"value", ndUtf8(it.key())}, {"songCount", it->first}, {"albumCount", it->second}});
        return subsonicOk(Json{{"genres", {{"genre", genres}}}});
    });
    restRoute(QStringLiteral("getSongsByGenre"), [this](const RecordedRequest& request, const Caller&) {
        const QUrlQuery params = request.params();
        const QString genre = params.queryItemValue(QStringLiteral("genre"), QUrl::FullyDecoded);
        const int count = params.queryItemValue(QStringLiteral("count")).toInt();
        const int offset = params.queryItemValue(QStringLiteral("offset")).toInt();
        Json songs = Json::array();
        int seen = 0;
        for (const FakeSubsonicSong& song : m_library.songs) {
            const FakeSubsonicAlbum* album = m_library.album(song.albumId);
            // The order of the tests matters: `seen` rises only for songs of the wanted genre, so
            // the offset counts matches. With five matches, offset 2 and count 2 return the third
            // and fourth.
            if (!album || album->genre != genre || seen++ < offset)
                continue;
            // A missing count reads as 0, so the list is then empty.
            if (int(songs.size()) >= count)
                break;
            // The item function returns text; parsing it back embeds the song as an object and not
            // as a quoted string.
            songs.push_back(Json::parse(navidromeSubsonicSongJson(m_library, song).toStdString()));
        }
        return subsonicOk(Json{{"songsByGenre", {{"song", songs}}}});
    });
    restRoute(QStringLiteral("getSimilarSongs"), [this](const RecordedRequest& request, const Caller&) {
        const QUrlQuery params = request.params();
        const FakeSubsonicSong* seed = m_library.song(params.queryItemValue(QStringLiteral("id")));
        if (!seed)
            return subsonicFailure(kNdNotFound, QStringLiteral("Song not found"));
        const int count = params.queryItemValue(QStringLiteral("count")).toInt();
        const FakeSubsonicArtist* artist = m_library.artistOfSong(*seed);
        Json songs = Json::array();
        for (const FakeSubsonicSong& song : m_library.songs) {
            if (int(songs.size()) >= count)
                break;
            // Similar means by the same artist, in library order and without the seed itself.
            // Artists are compared by address; if the seed has none, other songs without an artist
            // match.
            if (song.id != seed->id && m_library.artistOfSong(song) == artist)
                songs.push_back(Json::parse(navidromeSubsonicSongJson(m_library, song).toStdString()));
        }
        return subsonicOk(Json{{"similarSongs", {{"song", songs}}}});
    });
    restRoute(QStringLiteral("getArtistInfo"), [this](const RecordedRequest& request, const Caller&) {
        const FakeSubsonicArtist* artist = m_library.artist(request.params().queryItemValue(QStringLiteral("id")));
        if (!artist)
            return subsonicFailure(kNdNotFound, QStringLiteral("Artist not found"));
        Json similar = Json::array();
        // Ids of similar artists that are not in the library are dropped, so the list can be
        // shorter than the stored one.
        for (const QString& id : artist->similarArtistIds) {
            if (const FakeSubsonicArtist* other = m_library.artist(id))
                similar.push_back({{"id", ndUtf8(other->id)},
                                   {"name", ndUtf8(other->name)},
                                   {"albumCount", m_library.albumsOfArtist(other->id).size()},
                                   {"artistImageUrl", ndUtf8(QStringLiteral("https://images.example/") + other->id)}});
        }
        return subsonicOk(Json{{"artistInfo", {{"biography", ndUtf8(artist->biography)}, {"similarArtist", similar}}}});
    });
    // Builds the handler for both starring and unstarring. The flag is copied into the inner
    // function, which runs long after this one has returned.
    auto starring = [this](bool starred) {
        return [this, starred](const RecordedRequest& request, const Caller&) {
            const QUrlQuery params = request.params();
            // Gathers all targets before writing to them, so one unknown id fails the request and
            // leaves the items named before it unchanged.
            QList<std::optional<QDateTime>*> fields;
            for (const QString& id : params.allQueryItemValues(QStringLiteral("id"))) {
                // A plain "id" may name a song, an album or an artist and is tried in that order;
                // "albumId" and "artistId" below search one kind each.
                if (FakeSubsonicSong* song = m_library.song(id))
                    fields << &song->starred;
                else if (FakeSubsonicAlbum* album = m_library.album(id))
                    fields << &album->starred;
                else if (FakeSubsonicArtist* artist = m_library.artist(id))
                    fields << &artist->starred;
                else
                    return subsonicFailure(kNdNotFound, QStringLiteral("Item not found: ") + id);
            }
            for (const QString& id : params.allQueryItemValues(QStringLiteral("albumId"))) {
                FakeSubsonicAlbum* album = m_library.album(id);
                if (!album)
                    return subsonicFailure(kNdNotFound, QStringLiteral("Album not found: ") + id);
                fields << &album->starred;
            }
            for (const QString& id : params.allQueryItemValues(QStringLiteral("artistId"))) {
                FakeSubsonicArtist* artist = m_library.artist(id);
                if (!artist)
                    return subsonicFailure(kNdNotFound, QStringLiteral("Artist not found: ") + id);
                fields << &artist->starred;
            }
            // Starring an item again replaces its earlier time with the current one; unstarring
            // clears it.
            for (std::optional<QDateTime>* field : fields)
                *field = starred ? std::optional<QDateTime>(ndNow().toUTC()) : std::nullopt;
            // The songs are changed in place, so neither their number nor their address tells the
            // native song list that its "starred" filter or order is out of date; the revision
            // does.
            ++m_revision;
            return subsonicOk();
        };
    };
    restRoute(QStringLiteral("star"), starring(true));
    restRoute(QStringLiteral("unstar"), starring(false));
    restRoute(QStringLiteral("setRating"), [this](const RecordedRequest& request, const Caller&) {
        const QUrlQuery params = request.params();
        const QString id = params.queryItemValue(QStringLiteral("id"));
        // A missing or unreadable rating reads as 0, which is within the accepted 0 to 5 and is
        // stored as such.
        const int rating = params.queryItemValue(QStringLiteral("rating")).toInt();
        if (rating < 0 || rating > 5)
            return subsonicFailure(kNdGeneric, QStringLiteral("Invalid rating"));
        // Stays null when the id is neither a song, an album nor an artist, which the check below
        // answers as not found.
        int* field = nullptr;
        if (FakeSubsonicSong* song = m_library.song(id))
            field = &song->userRating;
        else if (FakeSubsonicAlbum* album = m_library.album(id))
            field = &album->userRating;
        else if (FakeSubsonicArtist* artist = m_library.artist(id))
            field = &artist->userRating;
        if (!field)
            return subsonicFailure(kNdNotFound, QStringLiteral("Item not found: ") + id);
        *field = rating;
        ++m_revision;
        return subsonicOk();
    });
    restRoute(QStringLiteral("scrobble"), [this](const RecordedRequest& request, const Caller&) {
        const QUrlQuery params = request.params();
        FakeSubsonicSong* song = m_library.song(params.queryItemValue(QStringLiteral("id")));
        if (!song)
            return subsonicFailure(kNdNotFound, QStringLiteral("Song not found"));
        // A play is counted only when "submission" is "true" in any letter case. Otherwise the
        // call is answered as ok and the song stays unchanged.
        if (params.queryItemValue(QStringLiteral("submission")).compare(QStringLiteral("true"), Qt::CaseInsensitive)
            == 0) {
            ++song->playCount;
            song->played = ndNow().toUTC();
            // The play count and date are sort keys of the native song list, so its cached order
            // must be rebuilt.
            ++m_revision;
        }
        return subsonicOk();
    });
}

} // namespace vantelo::test
