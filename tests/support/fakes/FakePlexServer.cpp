/*
 * Answers HTTP requests the way Plex does, with one service for accounts and one for media. The
 * account service signs users in, hands out tokens and lists the servers it was told about; the
 * media server asks that same service whether a token is valid. Media requests are answered from
 * an in-memory library, with the XML built by the item writers and long lists cut to the window
 * the client asked for. Ratings, plays, playlist edits and deletions are written back into the
 * library, so later replies show them. A server has to be listening before it is added to the
 * account, because its port is read at that moment.
 */
#include "fakes/FakePlexServer.h"

#include "FakePicture.h"
#include "fakes/FakePlexItems.h"

#include "core/text/RandomText.h"
#include "core/time/Clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace vantelo::test {

namespace {

const QByteArray kXmlHead = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// The header wins over the query parameter, and an empty header counts as missing. With neither
// present the result is an empty string, which the media server refuses outright.
QString tokenOf(const RecordedRequest& request)
{
    if (!request.header("x-plex-token").isEmpty())
        return QString::fromUtf8(request.header("x-plex-token"));
    return request.query.queryItemValue(QStringLiteral("X-Plex-Token"));
}

// An X-Plex-* value from the query, else from the headers.
QString plexValue(const RecordedRequest& request, const char* name)
{
    const QString key = QString::fromLatin1(name);
    if (request.query.hasQueryItem(key))
        return request.query.queryItemValue(key, QUrl::FullyDecoded);
    // Reached only when the query lacks the key. A key that is present but empty in the query
    // still wins over the header.
    return QString::fromUtf8(request.header(QByteArray(name)));
}

// A missing parameter and an empty one both come back as an empty string. Where the difference
// matters, as when a playlist is edited, the caller asks hasQueryItem first.
QString param(const RecordedRequest& request, const char* name)
{
    return request.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

// The items are finished XML and are not escaped again. Offset and totalSize appear only when a
// total is passed, so a reply that is not paged carries just its size.
FakeReply container(const QByteArray& items, qint64 size, std::optional<qint64> total = std::nullopt,
                    qint64 offset = 0, const QByteArray& attributes = {})
{
    QByteArray head = kXmlHead + "<MediaContainer size=\"" + QByteArray::number(size) + "\"";
    if (total)
        head += " offset=\"" + QByteArray::number(offset) + "\" totalSize=\"" + QByteArray::number(*total) + "\"";
    return FakeReply::xml(head + attributes + ">" + items + "</MediaContainer>");
}

// A page of `all` by the request's container window.
template<typename T, typename Write>
FakeReply page(const RecordedRequest& request, const QList<T>& all, Write write)
{
    // A missing or unreadable start becomes 0 and a negative one is raised to 0, so the index
    // below is never negative. A start past the end gives an empty page that still reports the
    // total.
    const qint64 start = std::max<qint64>(0, plexValue(request, "X-Plex-Container-Start").toLongLong());
    const QString sizeText = plexValue(request, "X-Plex-Container-Size");
    // No size means the whole list, while an explicit 0 gives an empty page with the total, which
    // lets a client ask for the count alone. With 5 entries, start 3 and size 10, entries 3 and 4
    // are written and the reply says size 2, offset 3, totalSize 5.
    const qint64 size = sizeText.isEmpty() ? all.size() : sizeText.toLongLong();
    QByteArray items;
    qint64 written = 0;
    for (qint64 i = start; i < all.size() && written < size; ++i, ++written)
        items += write(all.at(i));
    return container(items, written, all.size(), start);
}

// Times come from the shared Clock rather than the system, so a test that controls that clock also
// controls the times stored here.
QDateTime now() { return Clock::instance().now().toUTC(); }

} // namespace

// ---- the account service

FakeReply FakePlexAccountService::errorReply(const QByteArray& code, const QByteArray& message, int status)
{
    // Code and message go into the attributes unescaped, so pass plain text without quotes, angle
    // brackets or ampersands.
    return FakeReply::xml(kXmlHead + R"(<errors><error code=")" + code + R"(" message=")" + message + R"(" status=")"
                              + QByteArray::number(status) + R"("/></errors>)",
                          status);
}

FakePlexAccountService::FakePlexAccountService(QObject* parent) : FakeMusicServer(parent)
{
    // Sign-in is public because it is the request that hands out the token. The resource list
    // needs a token from it.
    publicRoute("POST", QStringLiteral("/api/v2/users/signin"),
                [this](const RecordedRequest& request, const Caller&) { return signIn(request); });
    route("GET", QStringLiteral("/api/v2/resources"),
          [this](const RecordedRequest&, const Caller&) { return listResources(); });
}

void FakePlexAccountService::addUser(const QString& login, const QString& password)
{
    m_passwords.insert(login, password);
}

void FakePlexAccountService::requireVerificationCode(const QString& login, const QString& code)
{
    m_codes.insert(login, code);
}

// Only the port and the machine identifier are copied and no reference to the server is kept. If
// the server gets another port later, this entry still names the old one.
void FakePlexAccountService::addServer(FakePlexServer& server, const QString& name)
{
    const int port = server.http().port();
    FakePlexResource resource;
    resource.name = name;
    resource.provides = QStringLiteral("server");
    resource.clientIdentifier = server.machineIdentifier();
    resource.connections.append(FakePlexConnection{QStringLiteral("http"), QStringLiteral("127.0.0.1"), port,
                                                   QStringLiteral("http://127.0.0.1:") + QString::number(port), true,
                                                   false});
    m_resources.append(std::move(resource));
}

void FakePlexAccountService::addResource(FakePlexResource resource) { m_resources.append(std::move(resource)); }

FakeReply FakePlexAccountService::signIn(const RecordedRequest& request)
{
    // The client has to identify itself before its login is looked at, so a request lacking either
    // header gets 400 even with a correct password.
    if (request.header("x-plex-client-identifier").isEmpty() || request.header("x-plex-product").isEmpty())
        return errorReply("1000", "X-Plex-Client-Identifier is missing", 400);
    QString login;
    QString password;
    QString code;
    // Only the start of the content type is compared, so "application/json; charset=utf-8" is read
    // as JSON too. Other types are read as form parameters.
    if (request.header("content-type").startsWith("application/json")) {
        // Parsing with exceptions turned off makes a malformed body a discarded value, which is
        // not an object. The login then stays empty and is refused below like an unknown user.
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
    // The contains check is needed because value() returns an empty string for an unknown login,
    // which would equal an empty password.
    if (!m_passwords.contains(login) || m_passwords.value(login) != password)
        return errorReply("1001", "User could not be authenticated");
    // The verification code is looked at only once the password is right, so a wrong password
    // gives 1001 and never 1029. A client can take 1029 as the cue to ask for the code and send
    // the same login again.
    if (m_codes.contains(login) && m_codes.value(login) != code)
        return errorReply("1029", "Please enter the verification code");
    // Only successful sign-ins are counted. The new token is added beside the earlier ones, so
    // signing in again does not end an older session.
    ++m_signIns;
    m_lastToken = randomAlphanumeric(20);
    m_tokens.insert(m_lastToken, login);
    return FakeReply::xml(kXmlHead + R"(<user id="9001" uuid="a1b2c3" username=")" + plexAttribute(login)
                              + R"(" title=")" + plexAttribute(login)
                              + R"(" email="ann@example.invalid" thumb="https://plex.example.invalid/users/a1b2c3/avatar" joinedAt="1000000" authToken=")"
                              + plexAttribute(m_lastToken) + R"(" twoFactorEnabled=")"
                              + (m_codes.contains(login) ? "1" : "0")
                              + R"(" home="0" homeSize="1" maxHomeSize="15"><profile autoSelectAudio="1" defaultAudioLanguage="en"/></user>)",
                          201);
}

// Access tokens are drawn anew on each call, so two listings of the same resources differ in that
// attribute.
FakeReply FakePlexAccountService::listResources() const
{
    QByteArray body = kXmlHead + "<MediaContainer size=\"" + QByteArray::number(m_resources.size()) + "\">";
    for (const FakePlexResource& resource : m_resources) {
        body += R"(<resource name=")" + plexAttribute(resource.name)
                + R"(" product="Plex Media Server" productVersion="1.40.0" platform="Linux" clientIdentifier=")"
                + plexAttribute(resource.clientIdentifier) + R"(" provides=")" + plexAttribute(resource.provides)
                + R"(" owned=")" + (resource.owned ? "1" : "0")
                + R"(" home="0" relay="1" presence="1" httpsRequired="0" createdAt="2024-01-02T03:04:05Z" accessToken=")"
                + plexAttribute(randomAlphanumeric(12)) + R"("><connections>)";
        for (const FakePlexConnection& connection : resource.connections) {
            body += R"(<connection protocol=")" + plexAttribute(connection.protocol) + R"(" address=")"
                    + plexAttribute(connection.address) + "\"";
            // A port of 0 or below leaves the attribute out, which lets a test describe a
            // connection whose port is known only from its uri.
            if (connection.port > 0)
                body += " port=\"" + QByteArray::number(connection.port) + "\"";
            body += R"( uri=")" + plexAttribute(connection.uri) + R"(" local=")" + (connection.local ? "1" : "0")
                    + R"(" relay=")" + (connection.relay ? "1" : "0") + R"(" IPv6="0"/>)";
        }
        body += "</connections></resource>";
    }
    return FakeReply::xml(body + "</MediaContainer>");
}

// The caller is accepted under the login name the token was issued for. A token that is unknown or
// absent gets the same error as a wrong password.
FakeMusicServer::Verdict FakePlexAccountService::authenticate(const RecordedRequest& request)
{
    const auto login = m_tokens.find(tokenOf(request));
    if (login == m_tokens.end())
        return refuse(errorReply("1001", "User could not be authenticated"));
    return accept(*login);
}

// ---- the media server

FakePlexServer::FakePlexServer(FakePlexAccountService& account, FakeSubsonicLibrary library, QObject* parent)
    : FakeMusicServer(parent), m_account(account), m_library(std::move(library))
{
    // The root reply carries the same machine identifier that addServer gives the account service,
    // which lets a client match a listed resource to the server that answers.
    route("GET", QStringLiteral("/"), [this](const RecordedRequest&, const Caller&) {
        return FakeReply::xml(kXmlHead + R"(<MediaContainer size="0" allowSync="1" machineIdentifier=")"
                              + plexAttribute(machineIdentifier())
                              + R"(" version="1.40.0.7998" friendlyName="Fake Plex" platform="Linux" transcoderAudio="1" transcoderLyrics="1" updatedAt="1700000000"/>)");
    });
    route("GET", QStringLiteral("/library/sections"), [this](const RecordedRequest&, const Caller&) { return sections(); });
    // The handler gets only what follows the prefix: "/library/sections/1/all" arrives as "1/all".
    prefixRoute("GET", QStringLiteral("/library/sections/"), [this](const RecordedRequest& r, const Caller&) {
        return sectionItems(r, r.path.mid(QStringLiteral("/library/sections/").size()));
    });
    // Registered for any method, because metadata() tells GET, PUT and DELETE apart itself and
    // answers 405 where a method does not fit.
    prefixRoute("*", QStringLiteral("/library/metadata/"), [this](const RecordedRequest& r, const Caller&) {
        return metadata(r, r.path.mid(QStringLiteral("/library/metadata/").size()));
    });
    route("GET", QStringLiteral("/hubs/search"), [this](const RecordedRequest& r, const Caller&) { return search(r); });
    route("*", QStringLiteral("/playlists"), [this](const RecordedRequest& r, const Caller&) { return playlists(r, {}); });
    prefixRoute("*", QStringLiteral("/playlists/"), [this](const RecordedRequest& r, const Caller&) {
        return playlists(r, r.path.mid(QStringLiteral("/playlists/").size()));
    });
    route("PUT", QStringLiteral("/:/rate"), [this](const RecordedRequest& r, const Caller&) { return rate(r); });
    for (const QByteArray method : {QByteArray("GET"), QByteArray("POST")})
        route(method, QStringLiteral("/:/timeline"),
              [this](const RecordedRequest& r, const Caller&) { return played(r, true); });
    for (const QByteArray method : {QByteArray("GET"), QByteArray("PUT")})
        route(method, QStringLiteral("/:/scrobble"),
              [this](const RecordedRequest& r, const Caller&) { return played(r, false); });
    prefixRoute("GET", QStringLiteral("/library/streams/"), [this](const RecordedRequest& r, const Caller&) {
        const QString id = r.path.mid(QStringLiteral("/library/streams/").size());
        // Undoes the stream id written into the track XML: "ly-s1" minus its first three
        // characters is song "s1". Ids without that prefix, such as the audio streams' "a-s1", get
        // 404.
        const FakeSubsonicSong* song = id.startsWith(QStringLiteral("ly-")) ? std::as_const(m_library).song(id.mid(3)) : nullptr;
        if (!song || song->lyrics.isEmpty())
            return FakeReply::statusOnly(404);
        return FakeReply::xml(plexLyricsXml(song->lyrics));
    });
    route("GET", QStringLiteral("/system/agents/com.plexapp.agents.none/config/8"),
          [this](const RecordedRequest&, const Caller&) { return agents(); });
    prefixRoute("GET", QStringLiteral("/library/parts/"), [this](const RecordedRequest& r, const Caller&) {
        // Splitting "/library/parts/s1/file.flac" at the slashes gives an empty field first, so
        // the id "s1" is field 3. The full path is then compared with the song's key, so a wrong
        // extension gets 404.
        const QString id = r.path.section(u'/', 3, 3);
        const FakeSubsonicSong* song = std::as_const(m_library).song(id);
        if (!song || r.path != plexPartKey(*song))
            return FakeReply::statusOnly(404);
        return FakeReply::bytes(song->audio, song->contentType.toUtf8());
    });
    // The path parameter holds a metadata key such as "/library/metadata/s1", whose field 3 is the
    // song id. Nothing is transcoded: the stored audio goes out unchanged, labelled audio/mpeg. A
    // missing session is refused like an unknown song, with 400.
    route("GET", QStringLiteral("/music/:/transcode/universal/start"), [this](const RecordedRequest& r, const Caller&) {
        const FakeSubsonicSong* song = std::as_const(m_library).song(param(r, "path").section(u'/', 3, 3));
        if (!song || param(r, "session").isEmpty())
            return FakeReply::statusOnly(400);
        return FakeReply::bytes(song->audio, "audio/mpeg");
    });
    // The url must be a path on this server, beginning with a slash. The picture is the same
    // whatever item it names, and the requested size is not looked at.
    route("GET", QStringLiteral("/photo/:/transcode"), [](const RecordedRequest& r, const Caller&) {
        if (!param(r, "url").startsWith(u'/'))
            return FakeReply::statusOnly(400);
        return FakeReply::bytes(fakePicture("png", QStringLiteral("fake cover")), "image/png");
    });
}

// The path must match exactly, without the query. The results keep the order of requests().
QList<RecordedRequest> FakePlexServer::requestsOf(const QByteArray& method, const QString& path) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : requests()) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

// Tokens belong to the account service, so a sign-in there opens this server with no further step,
// and the account object has to outlive the server. Refusals are an HTML page rather than XML, so
// a client cannot count on parsing the body of a 401.
FakeMusicServer::Verdict FakePlexServer::authenticate(const RecordedRequest& request)
{
    const QString token = tokenOf(request);
    if (token.isEmpty() || !m_account.isValidToken(token))
        return refuse(FakeReply::text("<html><head><title>Unauthorized</title></head><body><h1>401 Unauthorized</h1>"
                                      "</body></html>",
                                      "text/html", 401));
    return accept(token);
}

FakeReply FakePlexServer::sections() const
{
    // The film section is listed first even when there is no music section, so a client has to
    // choose by type and not take the first entry.
    QByteArray items = R"(<Directory key="2" type="movie" title="Films" refreshing="0" scannedAt="1700000000"/>)";
    if (m_musicSection)
        items += R"(<Directory key="1" type="artist" title="Music" refreshing=")" + QByteArray(m_refreshing ? "1" : "0")
                 + R"(" scannedAt="1700000000"/>)";
    return container(items, m_musicSection ? 2 : 1);
}

namespace {

// The sort key of a song for one "sort" field; texts and numbers compare as texts padded.
QString songSortKey(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song, const QString& field)
{
    // Padding makes text order equal to number order. Unpadded, "900" would sort after
    // "1700000000"; with zeros in front to 12 digits it comes first.
    if (field == QStringLiteral("addedAt"))
        return QString::number(song.created.toSecsSinceEpoch()).rightJustified(12, u'0');
    if (field == QStringLiteral("titleSort"))
        return song.title.toLower();
    // A song never played has an empty key, which sorts before any time: first when ascending,
    // last when descending.
    if (field == QStringLiteral("lastViewedAt"))
        return song.played ? QString::number(song.played->toSecsSinceEpoch()).rightJustified(12, u'0') : QString();
    if (field == QStringLiteral("year")) {
        const FakeSubsonicAlbum* album = library.album(song.albumId);
        // The year comes from the album and is not padded, so the order is right for years with
        // the same number of digits. No album or no year gives an empty key.
        return album && album->year ? QString::number(*album->year) : QString();
    }
    if (field == QStringLiteral("index"))
        return QString::number(song.track).rightJustified(6, u'0');
    // Fields not handled above sort by song id, so an unknown field still gives a defined order
    // instead of an error.
    return song.id;
}

} // namespace

// The rest is split at its first slash into section key and listing: "1/all" gives "1" and "all".
// The listing then decides between genres, folders and the typed item lists.
FakeReply FakePlexServer::sectionItems(const RecordedRequest& request, const QString& rest)
{
    const QString key = rest.section(u'/', 0, 0);
    const QString listing = rest.section(u'/', 1);
    // Any section other than the music one, or the music one while it is switched off, answers as
    // an empty list with a total of 0, not as an error.
    if (key != QStringLiteral("1") || !m_musicSection)
        return container({}, 0, 0);
    // Titles are compared in lower case on both sides. An absent title gives an empty string,
    // which every name contains, so the filter then lets everything through.
    const QString title = param(request, "title").toLower();
    const QStringList ratings = request.query.allQueryItemValues(QStringLiteral("userRating"));
    // When userRating is sent more than once the last value counts. It is a lower bound: 8 keeps
    // items rated 8, 9 or 10, and 0 keeps unrated ones.
    const int minRating = ratings.isEmpty() ? 0 : ratings.last().toInt();
    if (listing == QStringLiteral("genre")) {
        // Genres come from the albums, in order of first appearance and without repeats. The
        // comparison is case-sensitive, so "Rock" and "rock" are two genres. This list is not
        // paged and has no totalSize.
        QStringList genres;
        for (const FakeSubsonicAlbum& album : m_library.albums) {
            if (!album.genre.isEmpty() && !genres.contains(album.genre))
                genres << album.genre;
        }
        QByteArray items;
        for (const QString& genre : genres)
            items += "<Directory key=\"" + plexAttribute(genre) + "\" title=\"" + plexAttribute(genre) + "\"/>";
        return container(items, genres.size());
    }
    if (listing == QStringLiteral("folder")) {
        // Without a parent the folders themselves are listed, each with a key that leads back here
        // with its id as parent. With one, the songs directly in that folder are listed. Both are
        // rendered first so that they can share one paging call.
        const QString parent = param(request, "parent");
        QList<QByteArray> entries;
        if (parent.isEmpty()) {
            for (const FakeSubsonicFolder& folder : m_library.folders)
                entries << "<Directory key=\"/library/sections/1/folder?parent=" + plexAttribute(folder.id)
                               + "\" title=\"" + plexAttribute(folder.name) + "\"/>";
        } else {
            for (const FakeSubsonicSong& song : m_library.songs) {
                if (song.folderId == parent)
                    entries << plexTrackXml(m_library, song);
            }
        }
        return page(request, entries, [](const QByteArray& entry) { return entry; });
    }
    if (listing != QStringLiteral("all"))
        return FakeReply::statusOnly(404);
    const QString type = param(request, "type");
    // The type picks the kind of item: 8 for artists, 9 for albums, 10 for tracks. Anything else,
    // including no type, gets 400.
    if (type == QStringLiteral("8")) {
        QList<const FakeSubsonicArtist*> artists;
        for (const FakeSubsonicArtist& artist : m_library.artists) {
            if (artist.name.toLower().contains(title) && artist.userRating >= minRating)
                artists << &artist;
        }
        return page(request, artists, [](const FakeSubsonicArtist* artist) { return plexArtistXml(*artist); });
    }
    if (type == QStringLiteral("9")) {
        const QString artistId = param(request, "artist.id");
        QList<const FakeSubsonicAlbum*> albums;
        for (const FakeSubsonicAlbum& album : m_library.albums) {
            if (album.name.toLower().contains(title) && album.userRating >= minRating
                && (artistId.isEmpty() || album.artistId == artistId))
                albums << &album;
        }
        return page(request, albums, [this](const FakeSubsonicAlbum* album) { return plexAlbumXml(m_library, *album); });
    }
    if (type != QStringLiteral("10"))
        return FakeReply::statusOnly(400);

    const QString artistId = param(request, "artist.id");
    const QString albumId = param(request, "album.id");
    const QString sort = param(request, "sort");
    // Holds everything that decides the content and order of the list, but not the page window, so
    // the pages of one listing share a key. Title "love" sorted by titleSort:asc gives
    // "love|0|||titleSort:asc". A new filter has to be added here too, or it would be answered
    // with another filter's list.
    const QString listKey = title + u'|' + QString::number(minRating) + u'|' + artistId + u'|' + albumId + u'|' + sort;
    // The filtered and sorted list is kept between requests, so paging through a large library
    // does not sort it again for each page. It is rebuilt when the key or the number of songs
    // changes. Its entries point into the library's song list rather than copying the songs.
    if (listKey != m_listKey || m_library.songs.size() != m_listSongCount) {
        m_list.clear();
        for (const FakeSubsonicSong& song : m_library.songs) {
            if (!title.isEmpty() && !song.title.toLower().contains(title))
                continue;
            if (song.userRating < minRating || (!albumId.isEmpty() && song.albumId != albumId))
                continue;
            if (!artistId.isEmpty()) {
                // The artist is found through the library's own lookup, the same one the track XML
                // uses, so the filter agrees with the grandparent shown. A song without a known
                // artist is dropped.
                const FakeSubsonicArtist* artist = m_library.artistOfSong(song);
                if (!artist || artist->id != artistId)
                    continue;
            }
            m_list << &song;
        }
        // Only the first sort criterion is used. For "addedAt:desc,titleSort" the field is
        // "addedAt", and the part before the comma ends in ":desc", so the order is descending.
        const QString field = sort.section(u':', 0, 0);
        const bool descending = sort.section(u',', 0, 0).endsWith(QStringLiteral(":desc"));
        // With no sort, or with "random", the songs stay in library order, which keeps the pages
        // consistent with each other and the tests repeatable.
        if (!field.isEmpty() && field != QStringLiteral("random")) {
            // Keys are worked out once per song, because a sort compares each song many times and
            // a key may need an album lookup.
            QHash<const FakeSubsonicSong*, QString> keys;
            for (const FakeSubsonicSong* song : m_list)
                keys.insert(song, songSortKey(m_library, *song, field));
            std::stable_sort(m_list.begin(), m_list.end(), [&](const FakeSubsonicSong* a, const FakeSubsonicSong* b) {
                // Descending swaps the two sides instead of reversing the result. With the stable
                // sort, songs with equal keys therefore stay in library order in both directions.
                return descending ? keys.value(b) < keys.value(a) : keys.value(a) < keys.value(b);
            });
        }
        m_listKey = listKey;
        m_listSongCount = m_library.songs.size();
    }
    return page(request, m_list, [this](const FakeSubsonicSong* song) { return plexTrackXml(m_library, *song); });
}

// The order of the checks matters: deletion and the two match requests come first, then anything
// but GET gets 405, and only after that are items read.
FakeReply FakePlexServer::metadata(const RecordedRequest& request, const QString& rest)
{
    const QString id = rest.section(u'/', 0, 0);
    const QString sub = rest.section(u'/', 1);
    if (request.method == "DELETE" && sub.isEmpty()) {
        // Only songs can be deleted, so an album or artist id gets 404. Playlists are not touched
        // and may go on naming the deleted song.
        const qsizetype removed = m_library.songs.removeIf([&](const FakeSubsonicSong& song) { return song.id == id; });
        return FakeReply::statusOnly(removed ? 200 : 404);
    }
    // The results are the same for any id, which is not looked up. The last one has no score, so a
    // client has to handle a result without that attribute.
    if (sub == QStringLiteral("matches")) {
        if (param(request, "agent").isEmpty())
            return FakeReply::statusOnly(400);
        return container(R"(<SearchResult guid="plex://artist/1" name="Best Match" score="100"/>)"
                         R"(<SearchResult guid="plex://artist/2" name="Next" score="71"/><SearchResult guid="plex://artist/3" name="No score"/>)",
                         3);
    }
    if (sub == QStringLiteral("match") && request.method == "PUT") {
        if (param(request, "guid").isEmpty())
            return FakeReply::statusOnly(400);
        // Records which guid was chosen for the id and changes nothing in the library. A second
        // match for the same id replaces the first.
        appliedMatches.insert(id, param(request, "guid"));
        return FakeReply::statusOnly(200);
    }
    if (request.method != "GET")
        return FakeReply::statusOnly(405);
    // An album's children are its songs and an artist's are its albums, both paged. A song id has
    // no children and gets 404.
    if (sub == QStringLiteral("children")) {
        if (const FakeSubsonicAlbum* album = std::as_const(m_library).album(id)) {
            QList<const FakeSubsonicSong*> songs = m_library.songsOfAlbum(album->id);
            return page(request, songs, [this](const FakeSubsonicSong* song) { return plexTrackXml(m_library, *song); });
        }
        if (std::as_const(m_library).artist(id)) {
            QList<const FakeSubsonicAlbum*> albums = m_library.albumsOfArtist(id);
            return page(request, albums, [this](const FakeSubsonicAlbum* a) { return plexAlbumXml(m_library, *a); });
        }
        return FakeReply::statusOnly(404);
    }
    if (!sub.isEmpty())
        return FakeReply::statusOnly(404);
    // Songs are tried first, then albums, then artists, so an id used by two kinds gives the
    // earlier one. rate() looks ids up in the same order.
    if (const FakeSubsonicSong* song = std::as_const(m_library).song(id))
        return container(plexTrackXml(m_library, *song), 1);
    if (const FakeSubsonicAlbum* album = std::as_const(m_library).album(id))
        return container(plexAlbumXml(m_library, *album), 1);
    if (const FakeSubsonicArtist* artist = std::as_const(m_library).artist(id)) {
        QByteArray related;
        // Similar artists missing from the library are skipped. Those found are written without
        // children of their own, so two artists that name each other do not recurse.
        for (const QString& similarId : artist->similarArtistIds) {
            if (const FakeSubsonicArtist* similar = std::as_const(m_library).artist(similarId))
                related += plexArtistXml(*similar);
        }
        QByteArray children;
        // With no similar artist found the Related element is left out entirely. Otherwise an
        // empty album hub comes before the artist one, so a client must pick the hub by its type.
        if (!related.isEmpty())
            children = R"(<Related><Hub type="album" title="Albums"/><Hub type="artist" title="Similar Artists">)" + related
                       + "</Hub></Related>";
        return container(plexArtistXml(*artist, children), 1);
    }
    return FakeReply::statusOnly(404);
}

// Matches the query anywhere in the name, ignoring case, and does not page. The four hubs are
// there even when nothing matches, and the size counts hubs, not hits.
FakeReply FakePlexServer::search(const RecordedRequest& request) const
{
    const QString query = param(request, "query").toLower();
    QByteArray tracks;
    QByteArray albums;
    QByteArray artists;
    for (const FakeSubsonicSong& song : m_library.songs) {
        if (song.title.toLower().contains(query))
            tracks += plexTrackXml(m_library, song);
    }
    for (const FakeSubsonicAlbum& album : m_library.albums) {
        if (album.name.toLower().contains(query))
            albums += plexAlbumXml(m_library, album);
    }
    for (const FakeSubsonicArtist& artist : m_library.artists) {
        if (artist.name.toLower().contains(query))
            artists += plexArtistXml(artist);
    }
    return container(R"(<Hub type="artist" title="Artists">)" + artists + R"(</Hub><Hub type="album" title="Albums">)"
                         + albums + R"(</Hub><Hub type="track" title="Tracks">)" + tracks
                         + R"(</Hub><Hub type="photo" title="Photos"/>)",
                     4);
}

// The rest decides what is addressed: empty for all playlists, "p1" for one, "p1/items" for its
// entries and "p1/items/7" for the entry with id 7. Entry ids are kept in m_entryIds, in step with
// the playlist's own entries, because the same song may be in a playlist more than once.
FakeReply FakePlexServer::playlists(const RecordedRequest& request, const QString& rest)
{
    // Song ids of an item URI of this server; another machine's adds nothing.
    const auto songsOfUri = [this](const QString& uri) {
        const QString prefix = QStringLiteral("server://") + machineIdentifier()
                               + QStringLiteral("/com.plexapp.plugins.library/library/metadata/");
        if (!uri.startsWith(prefix))
            return QStringList();
        QStringList ids;
        for (const QString& id : uri.mid(prefix.size()).split(u',')) {
            // Only ids of songs are kept, so an album id in the uri adds nothing. Repeated ids
            // stay and become separate entries.
            if (std::as_const(m_library).song(id))
                ids << id;
        }
        return ids;
    };
    const auto addEntries = [this](const QString& playlistId, const QStringList& ids) {
        // The playlist must exist, as the result is used unchecked. Both callers make sure of it:
        // one has just created the playlist, the other has already answered 404 for an unknown id.
        FakeSubsonicPlaylist* playlist = m_library.playlist(playlistId);
        for (const QString& id : ids) {
            playlist->entries << id;
            m_entryIds[playlistId] << m_nextEntry++;
        }
        playlist->changed = now();
    };
    const auto entryIdsOf = [this](const FakeSubsonicPlaylist& playlist) {
        QList<int>& ids = m_entryIds[playlist.id];
        // Entries that were put into the library directly have no entry ids yet, so the missing
        // ones are handed out here on first use. Once given, an id stays with its entry, and a
        // client can list first and delete by id later.
        while (ids.size() < playlist.entries.size())
            ids << m_nextEntry++;
        return ids;
    };

    if (rest.isEmpty()) {
        if (request.method == "POST") {
            // Only plain audio playlists can be created: type must be "audio" and smart must be
            // "0", and leaving either out gets 400.
            if (param(request, "type") != QStringLiteral("audio") || param(request, "smart") != QStringLiteral("0"))
                return FakeReply::statusOnly(400);
            const QString id = QStringLiteral("pl-new") + QString::number(m_nextPlaylist++);
            FakeSubsonicPlaylist& playlist = m_library.addPlaylist(id, param(request, "title"), {});
            playlist.owner = QStringLiteral("ann");
            // The songs are added before the reply is written, so its leafCount and duration
            // already include them. A uri that matches no song leaves a new, empty playlist.
            addEntries(id, songsOfUri(param(request, "uri")));
            return container(plexPlaylistXml(m_library, playlist), 1);
        }
        QList<const FakeSubsonicPlaylist*> all;
        for (const FakeSubsonicPlaylist& playlist : m_library.playlists)
            all << &playlist;
        return page(request, all, [this](const FakeSubsonicPlaylist* p) { return plexPlaylistXml(m_library, *p); });
    }
    const QString id = rest.section(u'/', 0, 0);
    const QString sub = rest.section(u'/', 1, 1);
    FakeSubsonicPlaylist* playlist = m_library.playlist(id);
    if (!playlist)
        return FakeReply::statusOnly(404);
    if (sub.isEmpty()) {
        if (request.method == "DELETE") {
            // The pointer found above is no longer valid once the playlist is removed, so nothing
            // may use it between here and the return.
            m_library.playlists.removeIf([&](const FakeSubsonicPlaylist& p) { return p.id == id; });
            return FakeReply::statusOnly(200);
        }
        if (request.method == "PUT") {
            // Only the fields present in the query are changed. A title or summary sent empty
            // clears the field, while one left out keeps its value.
            if (request.query.hasQueryItem(QStringLiteral("title")))
                playlist->name = param(request, "title");
            if (request.query.hasQueryItem(QStringLiteral("summary")))
                playlist->comment = param(request, "summary");
            playlist->changed = now();
            return FakeReply::statusOnly(200);
        }
        return container(plexPlaylistXml(m_library, *playlist), 1);
    }
    if (sub != QStringLiteral("items"))
        return FakeReply::statusOnly(404);
    if (request.method == "PUT") {
        // PUT appends to the end and leaves the existing entries where they are. The reply
        // describes the playlist after the change.
        addEntries(id, songsOfUri(param(request, "uri")));
        return container(plexPlaylistXml(m_library, *playlist), 1);
    }
    // This is a copy, good for finding a position. A removal has to be made in m_entryIds itself.
    QList<int> entryIds = entryIdsOf(*playlist);
    if (request.method == "DELETE") {
        const int entry = rest.section(u'/', 2, 2).toInt();
        const qsizetype at = entryIds.indexOf(entry);
        if (at < 0)
            return FakeReply::statusOnly(404);
        // The same position is removed from both lists to keep them in step. With songs s1, s2, s1
        // and entry ids 4, 5, 6, deleting 6 finds position 2 and removes only the second s1.
        playlist->entries.removeAt(at);
        m_entryIds[id].removeAt(at);
        playlist->changed = now();
        return FakeReply::statusOnly(200);
    }
    QList<std::pair<QString, int>> items;
    for (qsizetype i = 0; i < playlist->entries.size(); ++i)
        items << std::pair(playlist->entries.at(i), entryIds.at(i));
    return page(request, items, [this](const std::pair<QString, int>& item) {
        const FakeSubsonicSong* song = std::as_const(m_library).song(item.first);
        // An entry whose song has been deleted writes nothing, but it keeps its place in the list
        // and so still counts in the size and the total.
        return song ? plexTrackXml(m_library, *song, " playlistItemID=\"" + QByteArray::number(item.second) + "\"")
                    : QByteArray();
    });
}

FakeReply FakePlexServer::rate(const RecordedRequest& request)
{
    if (param(request, "identifier") != QStringLiteral("com.plexapp.plugins.library"))
        return FakeReply::statusOnly(400);
    const QString key = param(request, "key");
    const int rating = param(request, "rating").toInt();
    // Only a rating of 10 sets the starred time; any other value clears it. Rating 8 therefore
    // stores 8 and removes an earlier star, and 0 takes away both. A missing or unreadable rating
    // counts as 0.
    const std::optional<QDateTime> ratedAt =
        rating == 10 ? std::optional<QDateTime>(now()) : std::optional<QDateTime>();
    if (FakeSubsonicSong* song = m_library.song(key)) {
        song->userRating = rating;
        song->starred = ratedAt;
    } else if (FakeSubsonicAlbum* album = m_library.album(key)) {
        album->userRating = rating;
        album->starred = ratedAt;
    } else if (FakeSubsonicArtist* artist = m_library.artist(key)) {
        artist->userRating = rating;
        artist->starred = ratedAt;
    } else {
        return FakeReply::statusOnly(404);
    }
    return FakeReply::statusOnly(200);
}

FakeReply FakePlexServer::played(const RecordedRequest& request, bool timeline)
{
    // The two requests name the song differently: a timeline sends ratingKey and a scrobble sends
    // key.
    FakeSubsonicSong* song = m_library.song(param(request, timeline ? "ratingKey" : "key"));
    if (!song)
        return FakeReply::statusOnly(404);
    // A timeline that reaches "stopped" counts the play, as a scrobble does.
    if (!timeline || param(request, "state") == QStringLiteral("stopped")) {
        // Other timeline states, such as "playing", are answered with 200 and change nothing, so
        // regular progress reports do not add plays. How far the song got is not looked at.
        ++song->playCount;
        song->played = now();
    }
    return FakeReply::statusOnly(200);
}

// The name is the identifier in upper case, which gives each agent a distinct text to show. The
// size passed at the end is written by hand and has to follow the list when an agent is added or
// removed.
FakeReply FakePlexServer::agents() const
{
    QByteArray items;
    for (const char* identifier : {"com.plexapp.agents.lastfm", "com.plexapp.agents.localmedia",
                                   "com.plexapp.agents.fanarttv", "com.plexapp.agents.htbackdrops",
                                   "org.musicbrainz.agents.music", "tv.plex.agents.music", "com.plexapp.agents.plexmusic"})
        items += "<Agent identifier=\"" + QByteArray(identifier) + "\" name=\"" + QByteArray(identifier).toUpper()
                 + "\" hasAttribution=\"1\"/>";
    return container(items, 7);
}

} // namespace vantelo::test
