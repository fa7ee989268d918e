/*
 * Plays an Emby or Jellyfin server for tests, answering HTTP requests out of an in-memory music
 * library. The constructor registers the routes; a client logs in with a user added through
 * addUser(), and authenticate() turns the token it got into the caller of its later requests.
 * Lists and single items are written by a FakeMediaBrowserItems built for each request, while
 * edits change m_library directly, so later reads see them. Clients see wire ids, which
 * libraryId() and wireId() translate from and to the library's own. The two subclasses at the end
 * choose the id style, where a token may be sent and how a refusal looks.
 */
#include "fakes/FakeMediaBrowserServer.h"

#include "core/text/RandomText.h"
#include "fakes/FakeMediaBrowserItems.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <nlohmann/json.hpp>
#include <utility>

namespace vantelo::test {

namespace {
using Json = nlohmann::ordered_json;
} // namespace

// Reads the key="value" pairs of an authorization header, such as MediaBrowser Client="App",
// Token="t1", which gives Client -> App and Token -> t1. Another scheme gives an empty map, which
// callers treat like a missing header. Values without quotes are not picked up, and a repeated key
// keeps its last value.
QMap<QString, QString> FakeMediaBrowserServer::mediaBrowserFields(const QByteArray& value)
{
    QMap<QString, QString> fields;
    const QString text = QString::fromUtf8(value);
    if (!text.startsWith(QStringLiteral("MediaBrowser "), Qt::CaseInsensitive)
        && !text.startsWith(QStringLiteral("Emby "), Qt::CaseInsensitive))
        return fields;
    // The raw string needs its own delimiter because the pattern itself contains a bracket
    // followed by a quote, which would end a plain one.
    static const QRegularExpression pair(QStringLiteral(R"re((\w+)="([^"]*)")re"));
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        fields.insert(match.captured(1), match.captured(2));
    }
    return fields;
}

// jellyfinIds decides more than the form of the ids: the lyrics paths in answerItemsPath() and
// addPlayerRoutes() depend on it too. The routes capture this, so they use the members as they are
// when a request arrives.
FakeMediaBrowserServer::FakeMediaBrowserServer(QString productName, QString version, bool jellyfinIds,
                                               FakeSubsonicLibrary library, QObject* parent)
    : FakeMusicServer(parent),
      m_productName(std::move(productName)),
      m_version(std::move(version)),
      m_jellyfinIds(jellyfinIds),
      m_library(std::move(library))
{
    // The view's id is not entered in the maps of renumberIds(), which cover songs, albums,
    // artists and playlists.
    m_views = {{jellyfinIds ? QStringLiteral("7e64e319657a9516ec78490da03edccb") : QStringLiteral("7"),
                QStringLiteral("Music"), QStringLiteral("music")}};
    // Login is public because a client has no token before it.
    publicRoute("POST", QStringLiteral("/Users/AuthenticateByName"),
                [this](const RecordedRequest& request, const Caller&) { return login(request); });
    publicRoute("GET", QStringLiteral("/System/Ping"), [this](const RecordedRequest&, const Caller&) {
        // The quotes make the body a JSON string. The name is not escaped, so it must hold no
        // quote or backslash.
        return FakeReply::text('"' + m_productName.toUtf8() + '"', "application/json");
    });
    route("GET", QStringLiteral("/System/Info"), [this](const RecordedRequest&, const Caller&) {
        return jsonReply(Json{{"ServerName", "fake"}, {"Version", m_version.toStdString()}, {"Id", "server-1"}});
    });
    route("GET", QStringLiteral("/ScheduledTasks"),
          [this](const RecordedRequest&, const Caller& caller) { return scheduledTasks(caller); });
    addLibraryRoutes();
    addEditRoutes();
    addPlayerRoutes();
}

// Adding a known name again replaces its password. The administrator flag only decides who may
// read the scheduled tasks.
void FakeMediaBrowserServer::addUser(const QString& username, const QString& password, bool administrator)
{
    m_passwords.insert(username, password);
    if (administrator)
        m_administrators.insert(username);
}

// The id is computed from the name alone, so answerUserPath() can check it without a table: "anna"
// is "uid-anna" for Emby and the 32 hex digits of the name's MD5 for Jellyfin.
QString FakeMediaBrowserServer::userIdOf(const QString& username) const
{
    if (!m_jellyfinIds)
        return QStringLiteral("uid-") + username;
    return QString::fromLatin1(QCryptographicHash::hash(username.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Method and path must match exactly, including case; the requests keep the order of requests().
QList<RecordedRequest> FakeMediaBrowserServer::requestsOf(const QByteArray& method, const QString& path) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : requests()) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

// ---- ids

void FakeMediaBrowserServer::renumberIds() const
{
    // The total number of items tells whether the maps are still current, so lookups between two
    // changes of that total cost no rebuild.
    const qsizetype size = m_library.songs.size() + m_library.albums.size() + m_library.artists.size()
                           + m_library.playlists.size();
    if (size == m_idsFor)
        return;
    m_idsFor = size;
    // Both maps are emptied first, so the ids of removed items stop resolving.
    m_wireIds.clear();
    m_libraryIds.clear();
    // The wire id depends on nothing but the library id, so an item keeps it through every
    // rebuild. Filling both maps together keeps each the inverse of the other.
    auto add = [this](const QString& id) {
        const QString wire =
            m_jellyfinIds ? QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Md5).toHex())
                          : id;
        m_wireIds.insert(id, wire);
        m_libraryIds.insert(wire, id);
    };
    for (const auto& song : m_library.songs)
        add(song.id);
    for (const auto& album : m_library.albums)
        add(album.id);
    for (const auto& artist : m_library.artists)
        add(artist.id);
    for (const auto& playlist : m_library.playlists)
        add(playlist.id);
}

// An id the library does not hold comes back unchanged for Emby, where both forms are the same,
// but empty for Jellyfin.
QString FakeMediaBrowserServer::wireId(const QString& id) const
{
    renumberIds();
    return m_wireIds.value(id, m_jellyfinIds ? QString() : id);
}

// An unknown wire id gives an empty string for both kinds. The routes rely on the library lookup
// that follows to turn it into a 404.
QString FakeMediaBrowserServer::libraryId(const QString& wire) const
{
    renumberIds();
    return m_libraryIds.value(wire);
}

// Keeps one entry id for each playlist entry, with ids[i] belonging to entries[i], so that a song
// listed twice can be removed once. Missing ids are added at the end: three entries with two known
// ids and m_nextNumber at 6 get "entry6". Surplus ids are cut from the end, and an unknown
// playlist gives an empty list. The result is a copy, so a caller that edits it must put it back
// into m_entryIds.
QStringList FakeMediaBrowserServer::entryIdsOf(const QString& playlistId)
{
    const FakeSubsonicPlaylist* playlist = m_library.playlist(playlistId);
    QStringList& ids = m_entryIds[playlistId];
    const qsizetype size = playlist ? playlist->entries.size() : 0;
    while (ids.size() < size)
        ids.append(QStringLiteral("entry%1").arg(m_nextNumber++));
    ids = ids.mid(0, size);
    return ids;
}

// ---- sessions

FakeReply FakeMediaBrowserServer::login(const RecordedRequest& request)
{
    const QMap<QString, QString> fields = mediaBrowserFields(request.header("authorization"));
    // The client must introduce itself before its password is looked at, so a missing or empty
    // field gives 400 even with the right password.
    for (const char* required : {"Client", "Device", "DeviceId", "Version"}) {
        if (fields.value(QLatin1String(required)).isEmpty())
            return FakeReply::text("Request does not contain a valid authorization header", "text/plain", 400);
    }
    // With exceptions switched off, malformed JSON becomes a discarded value, which is not an
    // object and so ends in the 400 below.
    const Json body = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
    if (!body.is_object())
        return FakeReply::text("Invalid request body", "text/plain", 400);
    const QString user = QString::fromStdString(body.value("Username", std::string()));
    const QString password = QString::fromStdString(body.value("Pw", std::string()));
    if (!m_passwords.contains(user) || m_passwords.value(user) != password)
        return FakeReply::text("Invalid username or password entered.", "text/plain", 401);
    ++m_logins;
    m_lastLoginFields = fields;
    // The new token is added beside the earlier ones, so a second login does not end the first
    // session.
    m_lastToken = randomAlphanumeric(32).toLower();
    m_tokens.insert(m_lastToken, user);
    // The double braces around DeviceId matter: with single ones the JSON library would build an
    // array of two strings instead of an object.
    return jsonReply(Json{{"User", {{"Name", user.toStdString()}, {"Id", userIdOf(user).toStdString()},
                                    {"PrimaryImageTag", "avatar-tag"}}},
                          {"SessionInfo", {{"DeviceId", fields.value(QStringLiteral("DeviceId")).toStdString()}}},
                          {"AccessToken", m_lastToken.toStdString()},
                          {"ServerId", "server-1"}});
}

// Looks only at the Token field of the authorization header; the subclasses accept further
// headers.
QString FakeMediaBrowserServer::tokenOf(const RecordedRequest& request) const
{
    return mediaBrowserFields(request.header("authorization")).value(QStringLiteral("Token"));
}

// The token leads to the user name stored at login. The kept song orders are dropped even if the
// token is then refused, which costs no more than sorting again.
FakeMusicServer::Verdict FakeMediaBrowserServer::authenticate(const RecordedRequest& request)
{
    // Every edit needs a token: whatever may change the library drops the
    // kept song orders before its route runs.
    if (request.method != "GET")
        m_songOrders.clear();
    const QString token = tokenOf(request);
    const auto user = m_tokens.find(token);
    if (token.isEmpty() || user == m_tokens.end())
        return refuse(unauthorized());
    return accept(*user);
}

// Sorts the songs once for each orderKey and returns the kept list afterwards, without calling
// sort. The key must therefore name everything the order depends on, or two different sorts would
// share one list. The reference points into m_songOrders, so don't hold it across a later call or
// an edit.
const QList<const FakeSubsonicSong*>& FakeMediaBrowserServer::songOrder(const QString& orderKey, const SongSort& sort)
{
    // The kept lists hold pointers into the song array. A changed address or size means these may
    // dangle or miss songs, so all orders are dropped.
    const std::pair<const void*, qsizetype> songs{m_library.songs.constData(), m_library.songs.size()};
    if (songs != m_songOrdersFor) {
        m_songOrders.clear();
        m_songOrdersFor = songs;
    }
    const auto kept = m_songOrders.constFind(orderKey);
    if (kept != m_songOrders.constEnd())
        return *kept;
    QList<const FakeSubsonicSong*> order;
    order.reserve(m_library.songs.size());
    // Iterating a const list keeps Qt from detaching it, which could move the songs and leave the
    // pointers just taken behind.
    for (const FakeSubsonicSong& song : std::as_const(m_library.songs))
        order.append(&song);
    sort(order);
    return *m_songOrders.insert(orderKey, std::move(order));
}

FakeReply FakeMediaBrowserServer::scheduledTasks(const Caller& caller) const
{
    if (!m_administrators.contains(caller.username))
        return FakeReply::statusOnly(403);
    // The reply is an array even for one task. Its State follows m_library.scanning, so a test can
    // let a scan start and finish by changing that flag.
    Json tasks = Json::array();
    tasks.push_back({{"Name", "Scan Media Library"},
                     {"State", m_library.scanning ? "Running" : "Idle"},
                     {"LastExecutionResult", {{"StartTimeUtc", "2024-05-01T10:00:00.0000000Z"}, {"Status", "Completed"}}},
                     {"Key", "RefreshLibrary"}});
    return jsonReply(tasks);
}

// ---- routes

void FakeMediaBrowserServer::addLibraryRoutes()
{
    // All methods come here, as favourites use POST and DELETE beside the GET lists;
    // answerUserPath() checks the method itself.
    prefixRoute("*", QStringLiteral("/Users/"),
                [this](const RecordedRequest& request, const Caller& caller) { return answerUserPath(request, caller); });
    // The FakeMediaBrowserItems object keeps references to the server and the request, so it must
    // not outlive the handler.
    route("GET", QStringLiteral("/Items"), [this](const RecordedRequest& request, const Caller& caller) {
        return FakeMediaBrowserItems(*this, request, caller.username).itemList();
    });
    prefixRoute("*", QStringLiteral("/Items/"), [this](const RecordedRequest& request, const Caller& caller) {
        return answerItemsPath(request, caller);
    });
    for (const QString& path : {QStringLiteral("/Artists"), QStringLiteral("/Artists/AlbumArtists")}) {
        route("GET", path, [this](const RecordedRequest& request, const Caller& caller) {
            return FakeMediaBrowserItems(*this, request, caller.username).artistList();
        });
    }
    prefixRoute("GET", QStringLiteral("/Artists/"), [this](const RecordedRequest& request, const Caller& caller) {
        // The leading slash gives an empty first part: "/Artists/a1/Similar" splits into "",
        // "Artists", "a1" and "Similar", so four parts with the id at index 2. similarArtists()
        // takes the wire id as it is, unlike playlistEntries() below.
        const QStringList parts = request.path.split(u'/');
        if (parts.size() == 4 && parts[3] == QStringLiteral("Similar"))
            return FakeMediaBrowserItems(*this, request, caller.username).similarArtists(parts[2]);
        return FakeReply::statusOnly(404);
    });
    route("GET", QStringLiteral("/Genres"), [this](const RecordedRequest& request, const Caller& caller) {
        return FakeMediaBrowserItems(*this, request, caller.username).genreList();
    });
    prefixRoute("GET", QStringLiteral("/Playlists/"), [this](const RecordedRequest& request, const Caller& caller) {
        const QStringList parts = request.path.split(u'/');
        if (parts.size() == 4 && parts[3] == QStringLiteral("Items"))
            return FakeMediaBrowserItems(*this, request, caller.username).playlistEntries(libraryId(parts[2]));
        return FakeReply::statusOnly(404);
    });
}

FakeReply FakeMediaBrowserServer::answerUserPath(const RecordedRequest& request, const Caller& caller)
{
    // "/Users/<id>/<what>[/<item>]"
    const QStringList parts = request.path.split(u'/');
    // "/Users/uid-anna/Items" has four parts and "/Users/uid-anna/Items/s1" five, so the size
    // tells a list from a single item.
    if (parts.size() < 4)
        return FakeReply::statusOnly(404);
    // Users reach only their own paths. This comes before the rest of the path is read, so another
    // user's id gives 403 even where the path would be unknown.
    if (parts[2] != userIdOf(caller.username))
        return FakeReply::statusOnly(403);
    const QString what = parts[3];
    // value() gives an empty string when there is no fifth part, where an index would be out of
    // range.
    const QString item = parts.value(4);
    FakeMediaBrowserItems items(*this, request, caller.username);
    if (request.method == "GET" && what == QStringLiteral("Views") && parts.size() == 4)
        return items.viewList();
    if (request.method == "GET" && what == QStringLiteral("Items") && parts.size() == 4)
        return items.itemList();
    if (request.method == "GET" && what == QStringLiteral("Items") && parts.size() == 5)
        return items.singleItem(item);
    if (what == QStringLiteral("FavoriteItems") && parts.size() == 5) {
        if (request.method == "POST")
            return favourite(item, true);
        if (request.method == "DELETE")
            return favourite(item, false);
    }
    // Marking as played is only recorded, in the same list as the player's reports; the item id is
    // found in the report's path.
    if (request.method == "POST" && what == QStringLiteral("PlayedItems") && parts.size() == 5)
        return keepReport(request);
    return FakeReply::statusOnly(404);
}

FakeReply FakeMediaBrowserServer::answerItemsPath(const RecordedRequest& request, const Caller& caller)
{
    const QStringList parts = request.path.split(u'/');
    const QString id = libraryId(parts.value(2));
    if (request.method == "GET" && parts.size() == 4 && parts[3] == QStringLiteral("Similar"))
        return FakeMediaBrowserItems(*this, request, caller.username).similarSongs(id);
    // Emby's lyrics: "/Items/<song>/<source>/Subtitles/<index>/Stream.js".
    if (request.method == "GET" && !m_jellyfinIds && parts.size() == 7 && parts[4] == QStringLiteral("Subtitles")
        && parts[6] == QStringLiteral("Stream.js")) {
        // The source and index parts of the path are not checked, so any values lead to the song's
        // lyrics.
        const FakeSubsonicSong* song = std::as_const(m_library).song(id);
        if (!song || song->lyrics.isEmpty())
            return FakeReply::statusOnly(404);
        return FakeMediaBrowserItems(*this, request, caller.username).embyTrackEvents(*song);
    }
    // The body is kept before the playlist is looked up, so m_lastItemUpdate changes even when the
    // answer is 404.
    if (request.method == "POST" && parts.size() == 3) {
        // An item update: the fake takes a playlist's new name.
        m_lastItemUpdate = nlohmann::json::parse(request.body.begin(), request.body.end(), nullptr, false);
        FakeSubsonicPlaylist* playlist = m_library.playlist(id);
        if (!playlist)
            return FakeReply::statusOnly(404);
        // is_object() has to come first, since value() throws on other JSON types. A missing name
        // reads as null, which leaves the playlist as it is and still answers 204.
        if (m_lastItemUpdate.is_object() && m_lastItemUpdate.value("Name", nlohmann::json()).is_string())
            playlist->name = QString::fromStdString(m_lastItemUpdate["Name"].get<std::string>());
        return FakeReply::statusOnly(204);
    }
    if (request.method == "DELETE" && parts.size() == 3) {
        // Only playlists can be deleted by this path; the id of a song gives 404.
        if (!m_library.playlist(id))
            return FakeReply::statusOnly(404);
        m_library.playlists.removeIf([&](const FakeSubsonicPlaylist& playlist) { return playlist.id == id; });
        return FakeReply::statusOnly(204);
    }
    return FakeReply::statusOnly(404);
}

// Finds the item's starred time among songs, then albums, then artists, and sets or clears it
// through one pointer. Playlists are not searched, so their ids give 404. Marking a favourite
// again moves its time to now.
FakeReply FakeMediaBrowserServer::favourite(const QString& wireItemId, bool favourite)
{
    const QString id = libraryId(wireItemId);
    std::optional<QDateTime>* starred = nullptr;
    if (FakeSubsonicSong* song = m_library.song(id))
        starred = &song->starred;
    else if (FakeSubsonicAlbum* album = m_library.album(id))
        starred = &album->starred;
    else if (FakeSubsonicArtist* artist = m_library.artist(id))
        starred = &artist->starred;
    if (!starred)
        return FakeReply::statusOnly(404);
    if (favourite)
        *starred = QDateTime::currentDateTimeUtc();
    else
        starred->reset();
    return jsonReply(Json{{"PlayCount", 0}, {"IsFavorite", favourite}, {"Played", false},
                          {"Key", wireItemId.toStdString()}, {"ItemId", wireItemId.toStdString()}});
}

void FakeMediaBrowserServer::addEditRoutes()
{
    route("POST", QStringLiteral("/Playlists"), [this](const RecordedRequest& request, const Caller&) {
        QString name;
        // The name may come in a JSON body or in the query. A body that is empty or malformed
        // parses to a discarded value and so falls back to the query.
        const Json body = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
        if (body.is_object() && body.value("Name", Json()).is_string())
            name = QString::fromStdString(body["Name"].get<std::string>());
        else
            name = FakeMediaBrowserItems::queryValue(request, QStringLiteral("Name"));
        // New playlists and playlist entries draw from the same counter, so no number is used
        // twice.
        const QString id = QStringLiteral("pl-new-%1").arg(m_nextNumber++);
        m_library.addPlaylist(id, name, {});
        // The playlist has to be in the library before this call, as wireId() would give Jellyfin
        // clients an empty id for one it can't find.
        return jsonReply(Json{{"Id", wireId(id).toStdString()}});
    });
    prefixRoute("*", QStringLiteral("/Playlists/"), [this](const RecordedRequest& request, const Caller& caller) {
        const QStringList parts = request.path.split(u'/');
        const QString id = libraryId(parts.value(2));
        FakeSubsonicPlaylist* playlist = m_library.playlist(id);
        if (parts.size() != 4 || parts[3] != QStringLiteral("Items") || !playlist)
            return FakeReply::statusOnly(404);
        if (request.method == "GET")
            return FakeMediaBrowserItems(*this, request, caller.username).playlistEntries(id);
        // Fetched before the entries change, so that the ids line up with the old entries and the
        // edits below can treat both lists alike.
        QStringList entryIds = entryIdsOf(id);
        if (request.method == "POST") {
            for (const QString& wire : FakeMediaBrowserItems::queryValue(request, QStringLiteral("Ids")).split(u',')) {
                // Unknown ids are skipped without an error. Each added song gets its own entry id,
                // so "s1,s1" with the counter at 8 appends "entry8" and "entry9".
                if (std::as_const(m_library).song(libraryId(wire))) {
                    playlist->entries.append(libraryId(wire));
                    entryIds.append(QStringLiteral("entry%1").arg(m_nextNumber++));
                }
            }
            m_entryIds.insert(id, entryIds);
            return FakeReply::statusOnly(204);
        }
        if (request.method == "DELETE") {
            const QStringList gone = FakeMediaBrowserItems::queryValue(request, QStringLiteral("EntryIds")).split(u',');
            // Going backwards keeps the indexes still to be visited valid: removing entry 2 does
            // not move entry 1, and both lists lose the same position.
            for (qsizetype i = entryIds.size() - 1; i >= 0; --i) {
                if (gone.contains(entryIds[i])) {
                    entryIds.removeAt(i);
                    playlist->entries.removeAt(i);
                }
            }
            m_entryIds.insert(id, entryIds);
            return FakeReply::statusOnly(204);
        }
        return FakeReply::statusOnly(404);
    });
    route("DELETE", QStringLiteral("/Items"), [this](const RecordedRequest& request, const Caller&) {
        if (!m_deletionAllowed)
            return FakeReply::statusOnly(401);
        // Each id is tried as a song and as a playlist, and one that matches neither is passed
        // over, so the answer is 204 either way. Looking up ids between removals works because the
        // wire ids of the remaining items don't change.
        for (const QString& wire : FakeMediaBrowserItems::queryValue(request, QStringLiteral("Ids")).split(u',')) {
            const QString id = libraryId(wire);
            m_library.songs.removeIf([&](const FakeSubsonicSong& song) { return song.id == id; });
            m_library.playlists.removeIf([&](const FakeSubsonicPlaylist& playlist) { return playlist.id == id; });
        }
        return FakeReply::statusOnly(204);
    });
}

FakeReply FakeMediaBrowserServer::keepReport(const RecordedRequest& request)
{
    // Keeps the path, which tells the kinds of report apart, and the body's top-level fields under
    // lower-case keys, so a test finds "ItemId" and "itemId" alike as "itemid". A body that is not
    // a JSON object still leaves a report, without fields.
    FakeSessionReport report;
    report.path = request.path;
    // In the order sent, so a later key of the same name wins.
    const Json body = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
    if (body.is_object()) {
        for (auto it = body.begin(); it != body.end(); ++it)
            report.fields.insert(QString::fromStdString(it.key()).toLower(), nlohmann::json(it.value()));
    }
    m_reports.append(report);
    return FakeReply::statusOnly(204);
}

void FakeMediaBrowserServer::addPlayerRoutes()
{
    for (const QString& path : {QStringLiteral("/Sessions/Playing"), QStringLiteral("/Sessions/Playing/Progress"),
                                QStringLiteral("/Sessions/Playing/Stopped")}) {
        route("POST", path, [this](const RecordedRequest& request, const Caller&) { return keepReport(request); });
    }
    prefixRoute("GET", QStringLiteral("/Audio/"), [this](const RecordedRequest& request, const Caller&) {
        const QStringList parts = request.path.split(u'/');
        // The song is looked up before the rest of the path, so stream and lyrics share the 404
        // for an unknown id.
        const FakeSubsonicSong* song = std::as_const(m_library).song(libraryId(parts.value(2)));
        if (!song)
            return FakeReply::statusOnly(404);
        if (parts.size() == 4 && parts[3] == QStringLiteral("stream"))
            return FakeReply::bytes(song->audio, song->contentType.toUtf8());
        // Only Jellyfin serves lyrics here; Emby clients get theirs through answerItemsPath().
        if (m_jellyfinIds && parts.size() == 4 && parts[3] == QStringLiteral("Lyrics"))
            return FakeMediaBrowserItems(*this, request, QString()).jellyfinLyrics(*song);
        return FakeReply::statusOnly(404);
    });
}

// ---- the two kinds

FakeEmbyServer::FakeEmbyServer(FakeSubsonicLibrary library, QObject* parent)
    : FakeMediaBrowserServer(QStringLiteral("Emby Server"), QStringLiteral("4.8.10.0"), false, std::move(library),
                             parent)
{
}

// Tries the Token field of both authorization headers, then the plain token header. A header that
// names only the client has no token and does not stop the search.
QString FakeEmbyServer::tokenOf(const RecordedRequest& request) const
{
    for (const QByteArray& header : {QByteArray("authorization"), QByteArray("x-emby-authorization")}) {
        const QString token = mediaBrowserFields(request.header(header)).value(QStringLiteral("Token"));
        if (!token.isEmpty())
            return token;
    }
    return QString::fromUtf8(request.header("x-emby-token"));
}

// Emby explains the refusal in plain text, where Jellyfin's answer below is the status alone.
FakeReply FakeEmbyServer::unauthorized() const
{
    return FakeReply::text("Access token is invalid or expired.", "text/plain", 401);
}

// Passing true selects the MD5 ids and the Jellyfin lyrics path.
FakeJellyfinServer::FakeJellyfinServer(FakeSubsonicLibrary library, QObject* parent)
    : FakeMediaBrowserServer(QStringLiteral("Jellyfin Server"), QStringLiteral("10.9.11"), true, std::move(library),
                             parent)
{
}

// The Token field of the authorization header wins over the plain headers, which are read in the
// order listed. An empty result makes authenticate() refuse the request.
QString FakeJellyfinServer::tokenOf(const RecordedRequest& request) const
{
    const QString token = FakeMediaBrowserServer::tokenOf(request);
    if (!token.isEmpty())
        return token;
    for (const QByteArray& header : {QByteArray("x-emby-token"), QByteArray("x-mediabrowser-token")}) {
        if (!request.header(header).isEmpty())
            return QString::fromUtf8(request.header(header));
    }
    return QString();
}

FakeReply FakeJellyfinServer::unauthorized() const { return FakeReply::statusOnly(401); }

} // namespace vantelo::test
