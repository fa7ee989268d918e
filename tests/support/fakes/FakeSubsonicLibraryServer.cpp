/*
 * Answers Subsonic REST requests from an in-memory library, so that a client can be tested against
 * a server whose oddities are switched on through quirks. A request is first checked by
 * `authenticate`; its route then calls `answer`, which applies the quirks and overrides before it
 * builds a `FakeSubsonicMethods` for that one request. The handler returns a `MethodOutcome`, and
 * `answer` wraps it in the protocol envelope as JSON or XML, or passes a raw reply through.
 * Handlers work on the server's own library, so stars, ratings, play counts and playlists changed
 * by one call show up in later ones. Kept album orders hold pointers into the library, so its
 * albums must be in place before the first listing.
 */
#include "fakes/FakeSubsonicLibraryServer.h"

#include "FakePicture.h"
#include "fakes/FakeSubsonicElements.h"
#include "fakes/SubsonicAuthCheck.h"

#include "core/time/Clock.h"

#include <QRandomGenerator>
#include <algorithm>
#include <functional>

namespace vantelo::test {

namespace {

// A larger request is cut down to the limit instead of being refused: `size=1000` yields at most
// 500 albums.
constexpr int kMaxAlbumListSize = 500;
constexpr int kMaxRandomSongs = 500;
constexpr int kMaxSongsByGenre = 500;

// Error codes of the protocol.
constexpr int kGeneric = 0;
constexpr int kMissingParameter = 10;
constexpr int kClientTooOld = 20;
constexpr int kServerTooOld = 30;
// `authenticate` compares the result of the credentials check with this code, and under one quirk
// replaces it with `kMissingParameter`.
constexpr int kTokenNotSupported = 41;
constexpr int kNotAuthorized = 50;
constexpr int kNotFound = 70;

// What one method answers: a payload (or none for a plain "ok"), a protocol
// error, or a reply of its own (audio, images, HTTP errors).
struct MethodOutcome {
    // The factories below fill at most one of the three fields. `answer` looks at `raw` first,
    // then `failure`, then `payload`; with none of them set, the reply is the bare envelope.
    std::optional<SubsonicReplyNode> payload;
    std::optional<SubsonicAuthFailure> failure;
    std::optional<FakeReply> raw;

    static MethodOutcome ok() { return {}; }
    static MethodOutcome of(SubsonicReplyNode node) { return {std::move(node), {}, {}}; }
    static MethodOutcome fail(int code, QString message) { return {{}, SubsonicAuthFailure{code, std::move(message)}, {}}; }
    static MethodOutcome missing(const char* name)
    {
        return fail(kMissingParameter, QStringLiteral("Required parameter is missing: ") + QLatin1String(name));
    }
    static MethodOutcome reply(FakeReply reply) { return {{}, {}, std::move(reply)}; }
};

// Parses "major.minor.patch" into comparable parts.
QList<int> versionParts(const QString& version)
{
    // A part that is not a number counts as 0, and so does an empty version: "1.16" becomes 1, 16,
    // 0 and "" becomes 0, 0, 0.
    QList<int> parts;
    for (const QString& part : version.split(u'.'))
        parts << part.toInt();
    // The padding lets `authenticate` read the first two parts without checking the size. Parts
    // beyond the third are kept.
    while (parts.size() < 3)
        parts << 0;
    return parts;
}

// The heading a name is filed under: "abba" gives "A", while "2 songs" and an empty name both give
// "#".
QString indexLetterOf(const QString& name)
{
    const QString first = name.left(1).toUpper();
    return first.isEmpty() || !first.at(0).isLetter() ? QStringLiteral("#") : first;
}

bool containsFolded(const QString& haystack, const QString& needle)
{
    return haystack.contains(needle, Qt::CaseInsensitive);
}

} // namespace

// Both spellings of an address lead to the same name: "/rest/ping" and "/rest/ping.view" give
// "ping". A path outside "/rest/" gives an empty string, which matches no method.
QString subsonicMethodOf(const QString& path)
{
    static const QString prefix = QStringLiteral("/rest/");
    if (!path.startsWith(prefix))
        return QString();
    QString method = path.mid(prefix.size());
    // The 5 is the length of ".view"; the two must change together.
    if (method.endsWith(QStringLiteral(".view")))
        method.chop(5);
    return method;
}

// The methods of the protocol over the fake's library.
class FakeSubsonicMethods {
public:
    // The query is held by reference, so it must outlive this object. `answer` keeps both as
    // locals and declares the query first.
    FakeSubsonicMethods(FakeSubsonicLibraryServer& server, const QUrlQuery& params, const QString& user)
        : m_server(server), m_library(server.m_library), m_quirks(server.m_quirks), m_params(params), m_user(user)
    {
    }

    // The name must be in the table, because a missing one would give a null member pointer to
    // call. Routes are registered from `names()`, so a routed request meets this.
    MethodOutcome run(const QString& method) { return (this->*handlers().value(method))(); }

    // The server's constructor registers one route for each name, so a new entry in the table is
    // enough to make a method reachable.
    static QStringList names() { return handlers().keys(); }

private:
    using Handler = MethodOutcome (FakeSubsonicMethods::*)();

    static const QHash<QString, Handler>& handlers()
    {
        // Built on first use and shared by every request. The entries are member pointers, so
        // `names()` can list them without an object.
        static const QHash<QString, Handler> table = {
            {QStringLiteral("ping"), &FakeSubsonicMethods::ping},
            {QStringLiteral("getLicense"), &FakeSubsonicMethods::getLicense},
            {QStringLiteral("getMusicFolders"), &FakeSubsonicMethods::getMusicFolders},
            {QStringLiteral("getIndexes"), &FakeSubsonicMethods::getIndexes},
            {QStringLiteral("getArtists"), &FakeSubsonicMethods::getArtists},
            {QStringLiteral("getArtist"), &FakeSubsonicMethods::getArtist},
            {QStringLiteral("getArtistInfo2"), &FakeSubsonicMethods::getArtistInfo2},
            {QStringLiteral("getAlbum"), &FakeSubsonicMethods::getAlbum},
            {QStringLiteral("getSong"), &FakeSubsonicMethods::getSong},
            {QStringLiteral("getAlbumList2"), &FakeSubsonicMethods::getAlbumList2},
            {QStringLiteral("getRandomSongs"), &FakeSubsonicMethods::getRandomSongs},
            {QStringLiteral("getStarred"), &FakeSubsonicMethods::getStarred},
            {QStringLiteral("getTopSongs"), &FakeSubsonicMethods::getTopSongs},
            {QStringLiteral("getSongsByGenre"), &FakeSubsonicMethods::getSongsByGenre},
            {QStringLiteral("getGenres"), &FakeSubsonicMethods::getGenres},
            {QStringLiteral("getSimilarSongs"), &FakeSubsonicMethods::getSimilarSongs},
            {QStringLiteral("search3"), &FakeSubsonicMethods::search3},
            {QStringLiteral("getPlaylists"), &FakeSubsonicMethods::getPlaylists},
            {QStringLiteral("getPlaylist"), &FakeSubsonicMethods::getPlaylist},
            {QStringLiteral("createPlaylist"), &FakeSubsonicMethods::createPlaylist},
            {QStringLiteral("updatePlaylist"), &FakeSubsonicMethods::updatePlaylist},
            {QStringLiteral("deletePlaylist"), &FakeSubsonicMethods::deletePlaylist},
            {QStringLiteral("star"), &FakeSubsonicMethods::star},
            {QStringLiteral("unstar"), &FakeSubsonicMethods::unstar},
            {QStringLiteral("setRating"), &FakeSubsonicMethods::setRating},
            {QStringLiteral("scrobble"), &FakeSubsonicMethods::scrobble},
            {QStringLiteral("getScanStatus"), &FakeSubsonicMethods::getScanStatus},
            {QStringLiteral("getLyrics"), &FakeSubsonicMethods::getLyrics},
            {QStringLiteral("stream"), &FakeSubsonicMethods::stream},
            {QStringLiteral("getCoverArt"), &FakeSubsonicMethods::getCoverArt},
        };
        return table;
    }

    // ---- parameters

    std::optional<QString> param(const char* name) const
    {
        // An absent parameter gives nullopt and a present but blank one gives an empty string.
        // `search3` and `updatePlaylist` depend on that difference.
        const QString key = QString::fromLatin1(name);
        if (!m_params.hasQueryItem(key))
            return std::nullopt;
        // Full decoding turns "%26" back into "&", so names with reserved characters compare equal
        // to those in the library.
        return m_params.queryItemValue(key, QUrl::FullyDecoded);
    }
    QStringList params(const char* name) const
    {
        // Repeated parameters come back in request order, so `songId=s2&songId=s1` makes a
        // playlist that starts with s2. The list is empty when the parameter is absent.
        return m_params.allQueryItemValues(QString::fromLatin1(name), QUrl::FullyDecoded);
    }
    int intParam(const char* name, int fallback) const
    {
        // The fallback covers an absent parameter as well as text that is no integer or does not
        // fit one: `ok` stays false in each case. Negative numbers pass through, so callers clamp
        // where it matters.
        const auto text = param(name);
        bool ok = false;
        const int value = text ? text->toInt(&ok) : 0;
        return ok ? value : fallback;
    }

    // The item the required "id" parameter names; none, with the server's
    // answer in `failure`, when the parameter is missing or names nothing.
    template<typename Item>
    const Item* named(const Item* (FakeSubsonicLibrary::*find)(const QString&) const, const char* what,
                      std::optional<MethodOutcome>& failure) const
    {
        const auto id = param("id");
        if (!id) {
            failure = MethodOutcome::missing("id");
            return nullptr;
        }
        // `find` is declared as a pointer to a const member, which also picks the const overload
        // when a caller passes a name such as `artist` that has two.
        const Item* item = (std::as_const(m_library).*find)(*id);
        if (!item)
            failure = MethodOutcome::fail(kNotFound, QLatin1String(what) + QStringLiteral(" not found"));
        return item;
    }

    // Whether another of the server's users owns the playlist (a playlist of
    // a name the server has no user for is everybody's).
    bool ownedByAnotherUser(const FakeSubsonicPlaylist& playlist) const
    {
        // With users "a" and "b" and "a" calling, a playlist of "b" gives true; one of "a", or of
        // an owner the server does not know, gives false.
        return playlist.owner != m_user && m_server.m_users.contains(playlist.owner);
    }

    // ---- elements

    SubsonicReplyNode songNode(const FakeSubsonicSong& song) const { return subsonicSongNode(m_library, song); }
    SubsonicReplyNode albumNode(const FakeSubsonicAlbum& album) const { return subsonicAlbumNode(m_library, album); }
    SubsonicReplyNode artistNode(const FakeSubsonicArtist& artist,
                                 const QString& elementName = QStringLiteral("artist")) const
    {
        return subsonicArtistNode(m_library, artist, elementName);
    }
    SubsonicReplyNode playlistNode(const FakeSubsonicPlaylist& playlist, bool withEntries) const
    {
        return subsonicPlaylistNode(m_library, playlist, withEntries);
    }

    // Adds the items from `offset` up to `offset + count`, stopping at the end of the list: offset
    // 10 and count 5 over 12 items add items 10 and 11. The sum is made in qsizetype so that large
    // values do not overflow an int. At offset 0 a negative count adds nothing.
    template<typename Item, typename MakeNode>
    static void addPage(SubsonicReplyNode& parent, const QList<const Item*>& items, int offset, int count,
                        MakeNode makeNode)
    {
        for (qsizetype i = std::max(0, offset); i < items.size() && i < qsizetype(offset) + count; ++i)
            parent.add(makeNode(*items[i]));
    }

    // ---- methods

    MethodOutcome ping() { return MethodOutcome::ok(); }

    MethodOutcome getLicense()
    {
        return MethodOutcome::of(SubsonicReplyNode(QStringLiteral("license")).set(QStringLiteral("valid"), true));
    }

    // One fixed folder whatever the library holds; the library's own folders are served by
    // `getIndexes`.
    MethodOutcome getMusicFolders()
    {
        SubsonicReplyNode folders(QStringLiteral("musicFolders"));
        folders.list(QStringLiteral("musicFolder"));
        folders.add(SubsonicReplyNode(QStringLiteral("musicFolder"))
                        .set(QStringLiteral("id"), 1)
                        .set(QStringLiteral("name"), QStringLiteral("Music")));
        return MethodOutcome::of(folders);
    }

    // Folder-based index: the top folders, by first letter.
    MethodOutcome getIndexes()
    {
        SubsonicReplyNode indexes(QStringLiteral("indexes"));
        indexes.set(QStringLiteral("lastModified"), 0).set(QStringLiteral("ignoredArticles"), QStringLiteral("The"));
        indexes.list(QStringLiteral("index"));
        // Sorts a copy, so the library keeps the order in which the test added its folders.
        QList<FakeSubsonicFolder> folders = m_library.folders;
        std::stable_sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        for (const FakeSubsonicFolder& folder : folders) {
            const QString letter = indexLetterOf(folder.name);
            // After the sort, names with the same first letter are neighbours, so comparing with
            // the last index element is enough to know when to open a new one. The letter is read
            // back as attribute 0, so "name" must stay the first attribute set on an index
            // element.
            if (indexes.children.isEmpty() || indexes.children.last().attributes.value(0).second.toString() != letter)
                indexes.add(SubsonicReplyNode(QStringLiteral("index")).set(QStringLiteral("name"), letter).list(
                    QStringLiteral("artist")));
            indexes.children.last().add(SubsonicReplyNode(QStringLiteral("artist"))
                                            .set(QStringLiteral("id"), folder.id)
                                            .set(QStringLiteral("name"), folder.name));
        }
        return MethodOutcome::of(indexes);
    }

    MethodOutcome getArtists()
    {
        SubsonicReplyNode artists(QStringLiteral("artists"));
        artists.set(QStringLiteral("ignoredArticles"), QStringLiteral("The"));
        artists.list(QStringLiteral("index"));
        // Pointers are sorted instead of copies of the artists. They stay valid because nothing in
        // this method changes the library's list.
        QList<const FakeSubsonicArtist*> sorted;
        for (const FakeSubsonicArtist& artist : m_library.artists)
            sorted << &artist;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
            return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
        });
        for (const FakeSubsonicArtist* artist : sorted) {
            const QString letter = indexLetterOf(artist->name);
            // Groups as `getIndexes` does, and relies in the same way on "name" being the first
            // attribute.
            if (artists.children.isEmpty() || artists.children.last().attributes.value(0).second.toString() != letter)
                artists.add(SubsonicReplyNode(QStringLiteral("index")).set(QStringLiteral("name"), letter).list(
                    QStringLiteral("artist")));
            artists.children.last().add(artistNode(*artist));
        }
        return MethodOutcome::of(artists);
    }

    MethodOutcome getArtist()
    {
        std::optional<MethodOutcome> failure;
        const FakeSubsonicArtist* artist = named(&FakeSubsonicLibrary::artist, "Artist", failure);
        // `named` fills `failure` whenever it returns null, so there is a value to return here.
        // The other methods that look up an item by "id" use the same pattern.
        if (!artist)
            return *failure;
        SubsonicReplyNode node = artistNode(*artist);
        node.list(QStringLiteral("album"));
        for (const FakeSubsonicAlbum* album : m_library.albumsOfArtist(artist->id))
            node.add(albumNode(*album));
        return MethodOutcome::of(node);
    }

    MethodOutcome getArtistInfo2()
    {
        std::optional<MethodOutcome> failure;
        const FakeSubsonicArtist* artist = named(&FakeSubsonicLibrary::artist, "Artist", failure);
        if (!artist)
            return *failure;
        SubsonicReplyNode info(QStringLiteral("artistInfo2"));
        info.list(QStringLiteral("similarArtist"));
        // The biography is an element with text, not an attribute, and is left out when the artist
        // has none.
        if (!artist->biography.isEmpty()) {
            SubsonicReplyNode biography(QStringLiteral("biography"));
            biography.text = artist->biography;
            info.add(biography);
        }
        const int count = intParam("count", 20);
        for (const QString& similarId : artist->similarArtistIds) {
            // Similar artists are stored as ids that need not exist in the library; an unknown one
            // is passed over.
            const FakeSubsonicArtist* similar = m_library.artist(similarId);
            if (similar && info.children.size() < count + 1)
                info.add(artistNode(*similar, QStringLiteral("similarArtist")));
        }
        return MethodOutcome::of(info);
    }

    MethodOutcome getAlbum()
    {
        std::optional<MethodOutcome> failure;
        const FakeSubsonicAlbum* album = named(&FakeSubsonicLibrary::album, "Album", failure);
        if (!album)
            return *failure;
        SubsonicReplyNode node = albumNode(*album);
        node.list(QStringLiteral("song"));
        for (const FakeSubsonicSong* song : m_library.songsOfAlbum(album->id))
            node.add(songNode(*song));
        return MethodOutcome::of(node);
    }

    MethodOutcome getSong()
    {
        std::optional<MethodOutcome> failure;
        const FakeSubsonicSong* song = named(&FakeSubsonicLibrary::song, "Song", failure);
        if (!song)
            return *failure;
        return MethodOutcome::of(songNode(*song));
    }

    // Starts from every album, lets the branch for `type` filter with `keep` and order with
    // `sortBy`, then cuts out the page. Branches that do not sort, such as "starred" and
    // "byGenre", leave the albums in library order.
    MethodOutcome getAlbumList2()
    {
        const auto type = param("type");
        if (!type)
            return MethodOutcome::missing("type");
        QList<const FakeSubsonicAlbum*> albums;
        for (const FakeSubsonicAlbum& album : m_library.albums)
            albums << &album;
        const FakeSubsonicLibrary& library = m_library;
        // An album whose artist is unknown gets an empty name, which sorts it ahead of the named
        // artists.
        auto artistName = [&](const FakeSubsonicAlbum* album) {
            const FakeSubsonicArtist* artist = library.artist(album->artistId);
            return artist ? artist->name : QString();
        };
        // The latest play among the album's songs. The result is an invalid date when none was
        // played, which is how "recent" recognises albums to drop.
        auto lastPlayed = [&](const FakeSubsonicAlbum* album) {
            QDateTime latest;
            for (const FakeSubsonicSong* song : library.songsOfAlbum(album->id)) {
                if (song->played && (!latest.isValid() || *song->played > latest))
                    latest = *song->played;
            }
            return latest;
        };
        // Tells `sortBy` that the list is no longer the whole library, so `keep` has to run before
        // `sortBy`. Kept orders are filed by type alone, while a filtered list also depends on
        // play counts, ratings or the years asked for, so it must not be stored or replaced by a
        // stored one.
        bool filtered = false;
        auto keep = [&](auto predicate) {
            filtered = true;
            albums.erase(std::remove_if(albums.begin(), albums.end(), [&](auto* a) { return !predicate(a); }),
                         albums.end());
        };
        // Read before the branches because `sortBy` captures both values, and `addPage` must later
        // use the same ones.
        const int offset = std::max(0, intParam("offset", 0));
        const int size = std::clamp(intParam("size", 10), 0, kMaxAlbumListSize);
        // Only the page asked for is put in order (ties in library order, as
        // a stable sort leaves them): sorting every album for each page made
        // listing a large library quadratic in its size.
        auto sortBy = [&](auto less) {
            // Breaking ties by address makes this a strict order without equals. The algorithms
            // below are not stable, so without it albums with equal keys could land differently
            // from one request to the next, and one of them could show up on two pages while
            // another showed up on none.
            auto before = [&](const FakeSubsonicAlbum* a, const FakeSubsonicAlbum* b) {
                if (less(a, b))
                    return true;
                return !less(b, a) && a < b; // both point into the library's one list
            };
            // Used once `keepAlbumOrders` was called. The first request of a type sorts the whole
            // list and stores it; later pages of that type copy the stored order. The stored
            // pointers lead into the library's album list, so albums must not be added or removed
            // while an order is kept.
            if (m_server.m_albumOrders && !filtered) {
                auto kept = m_server.m_albumOrders->find(*type);
                if (kept == m_server.m_albumOrders->end()) {
                    std::sort(albums.begin(), albums.end(), before);
                    kept = m_server.m_albumOrders->insert(*type, albums);
                }
                albums = *kept;
                return;
            }
            // Past the end the page is empty in whatever order the albums are, and `begin() +
            // offset` below would point outside the list.
            if (offset >= albums.size())
                return;
            const auto first = albums.begin() + offset;
            const auto last = albums.begin() + std::min(albums.size(), qsizetype(offset) + size);
            // With offset 20 and size 10 over 1000 albums, this moves the 20 albums that come
            // first in front of position 20, and the partial sort then orders just positions 20 to
            // 29 out of the rest. The albums outside the page are left in no particular order.
            std::nth_element(albums.begin(), first, albums.end(), before);
            std::partial_sort(first, last, albums.end(), before);
        };
        if (*type == QStringLiteral("newest")) {
            sortBy([](auto* a, auto* b) { return a->created > b->created; });
        } else if (*type == QStringLiteral("alphabeticalByName")) {
            sortBy([](auto* a, auto* b) { return a->name.compare(b->name, Qt::CaseInsensitive) < 0; });
        } else if (*type == QStringLiteral("alphabeticalByArtist")) {
            sortBy([&](auto* a, auto* b) {
                // Compares by artist first; albums of the same artist, or of artists whose names
                // differ in case alone, are ordered by album name.
                const int byArtist = artistName(a).compare(artistName(b), Qt::CaseInsensitive);
                return byArtist != 0 ? byArtist < 0 : a->name.compare(b->name, Qt::CaseInsensitive) < 0;
            });
        } else if (*type == QStringLiteral("frequent")) {
            // Albums without a play are left out, so this list can be shorter than the library.
            keep([&](auto* a) { return library.albumPlayCount(a->id) > 0; });
            sortBy([&](auto* a, auto* b) { return library.albumPlayCount(a->id) > library.albumPlayCount(b->id); });
        } else if (*type == QStringLiteral("recent")) {
            keep([&](auto* a) { return lastPlayed(a).isValid(); });
            sortBy([&](auto* a, auto* b) { return lastPlayed(a) > lastPlayed(b); });
        } else if (*type == QStringLiteral("highest")) {
            // A rating of 0 stands for unrated, so those albums are dropped.
            keep([](auto* a) { return a->userRating > 0; });
            sortBy([](auto* a, auto* b) { return a->userRating > b->userRating; });
        } else if (*type == QStringLiteral("starred")) {
            keep([](auto* a) { return a->starred.has_value(); });
        } else if (*type == QStringLiteral("random")) {
            // Shuffles anew for each request, so two pages of a random list may share albums.
            std::shuffle(albums.begin(), albums.end(), *QRandomGenerator::global());
        } else if (*type == QStringLiteral("byYear")) {
            const int from = intParam("fromYear", 0);
            const int to = intParam("toYear", 9999);
            // The years may come in either order, and a reversed range asks for a descending list:
            // from 2000 to 1990 keeps 1990 to 2000 and puts 2000 first. Albums without a year are
            // dropped here, which the sort below needs, because `value()` throws on an empty
            // optional.
            keep([&](auto* a) { return a->year && *a->year >= std::min(from, to) && *a->year <= std::max(from, to); });
            sortBy([&](auto* a, auto* b) { return from <= to ? a->year.value() < b->year.value() : a->year.value() > b->year.value(); });
        } else if (*type == QStringLiteral("byGenre")) {
            const QString genre = param("genre").value_or(QString());
            // Genres must match exactly, including case, unlike the names compared elsewhere.
            keep([&](auto* a) { return a->genre == genre; });
        } else {
            return MethodOutcome::fail(kGeneric, QStringLiteral("Invalid list type: ") + *type);
        }
        SubsonicReplyNode list(QStringLiteral("albumList2"));
        list.list(QStringLiteral("album"));
        addPage(list, albums, offset, size, [&](const auto& a) { return albumNode(a); });
        return MethodOutcome::of(list);
    }

    MethodOutcome getRandomSongs()
    {
        QList<const FakeSubsonicSong*> songs;
        for (const FakeSubsonicSong& song : m_library.songs)
            songs << &song;
        // Shuffles the list of pointers, not the library, so the order other methods see does not
        // change.
        std::shuffle(songs.begin(), songs.end(), *QRandomGenerator::global());
        SubsonicReplyNode list(QStringLiteral("randomSongs"));
        list.list(QStringLiteral("song"));
        addPage(list, songs, 0, std::clamp(intParam("size", 10), 0, kMaxRandomSongs),
                [&](const auto& s) { return songNode(s); });
        return MethodOutcome::of(list);
    }

    // One flat reply with the starred artists, then albums, then songs, each group in library
    // order and without paging.
    MethodOutcome getStarred()
    {
        SubsonicReplyNode starred(QStringLiteral("starred"));
        starred.list(QStringLiteral("artist")).list(QStringLiteral("album")).list(QStringLiteral("song"));
        for (const FakeSubsonicArtist& artist : m_library.artists) {
            if (artist.starred)
                starred.add(artistNode(artist));
        }
        for (const FakeSubsonicAlbum& album : m_library.albums) {
            if (album.starred)
                starred.add(albumNode(album));
        }
        for (const FakeSubsonicSong& song : m_library.songs) {
            if (song.starred)
                starred.add(songNode(song));
        }
        return MethodOutcome::of(starred);
    }

    MethodOutcome getTopSongs()
    {
        const auto artistName = param("artist");
        if (!artistName)
            return MethodOutcome::missing("artist");
        QList<const FakeSubsonicSong*> songs;
        for (const FakeSubsonicSong& song : m_library.songs) {
            // `artistOfSong` prefers the song's own artist, so a track on a compilation counts for
            // its performer and not for the album's artist.
            const FakeSubsonicArtist* artist = m_library.artistOfSong(song);
            if (artist && artist->name.compare(*artistName, Qt::CaseInsensitive) == 0)
                songs << &song;
        }
        // Songs with equal play counts keep their library order, which makes the result
        // repeatable. Unplayed songs are included, at the end.
        std::stable_sort(songs.begin(), songs.end(), [](auto* a, auto* b) { return a->playCount > b->playCount; });
        SubsonicReplyNode list(QStringLiteral("topSongs"));
        list.list(QStringLiteral("song"));
        addPage(list, songs, 0, intParam("count", 50), [&](const auto& s) { return songNode(s); });
        return MethodOutcome::of(list);
    }

    MethodOutcome getSongsByGenre()
    {
        const auto genre = param("genre");
        if (!genre)
            return MethodOutcome::missing("genre");
        QList<const FakeSubsonicSong*> songs;
        for (const FakeSubsonicSong& song : m_library.songs) {
            // The genre is stored on the album, so a song is matched through its album; one whose
            // album is unknown is left out.
            const FakeSubsonicAlbum* album = m_library.album(song.albumId);
            if (album && album->genre == *genre)
                songs << &song;
        }
        SubsonicReplyNode list(QStringLiteral("songsByGenre"));
        list.list(QStringLiteral("song"));
        addPage(list, songs, intParam("offset", 0), std::clamp(intParam("count", 10), 0, kMaxSongsByGenre),
                [&](const auto& s) { return songNode(s); });
        return MethodOutcome::of(list);
    }

    MethodOutcome getGenres()
    {
        // The first pass gathers the names in the order they first occur, and the loop below then
        // counts albums and songs for each. Names that differ in case are separate genres, and
        // albums without a genre add nothing.
        QStringList names;
        for (const FakeSubsonicAlbum& album : m_library.albums) {
            if (!album.genre.isEmpty() && !names.contains(album.genre))
                names << album.genre;
        }
        SubsonicReplyNode genres(QStringLiteral("genres"));
        genres.list(QStringLiteral("genre"));
        for (const QString& name : names) {
            int albumCount = 0;
            int songCount = 0;
            for (const FakeSubsonicAlbum& album : m_library.albums) {
                if (album.genre == name) {
                    ++albumCount;
                    songCount += int(m_library.songsOfAlbum(album.id).size());
                }
            }
            SubsonicReplyNode genre(QStringLiteral("genre"));
            genre.set(QStringLiteral("songCount"), songCount).set(QStringLiteral("albumCount"), albumCount);
            genre.text = name;
            genres.add(genre);
        }
        return MethodOutcome::of(genres);
    }

    MethodOutcome getSimilarSongs()
    {
        std::optional<MethodOutcome> failure;
        const FakeSubsonicSong* seed = named(&FakeSubsonicLibrary::song, "Song", failure);
        if (!seed)
            return *failure;
        const FakeSubsonicArtist* artist = m_library.artistOfSong(*seed);
        QList<const FakeSubsonicSong*> songs;
        for (const FakeSubsonicSong& song : m_library.songs) {
            const FakeSubsonicArtist* other = m_library.artistOfSong(song);
            // Picks songs by artists listed as similar to the seed's artist. The seed's own artist
            // counts just when it lists itself. If the seed has no known artist, the reply is an
            // empty list and not an error.
            if (artist && other && artist->similarArtistIds.contains(other->id))
                songs << &song;
        }
        SubsonicReplyNode list(QStringLiteral("similarSongs"));
        list.list(QStringLiteral("song"));
        addPage(list, songs, 0, intParam("count", 50), [&](const auto& s) { return songNode(s); });
        return MethodOutcome::of(list);
    }

    MethodOutcome search3()
    {
        const auto query = param("query");
        // An absent query is refused in any case, an empty one just under the quirk; otherwise an
        // empty query lists everything.
        if (!query || (query->isEmpty() && m_quirks.rejectsEmptySearchQuery))
            return MethodOutcome::missing("query");
        // The query here is two quote characters, which also asks for everything unless the quirk
        // makes it an ordinary search text.
        const bool quotes = *query == QStringLiteral("\"\"");
        const bool everything = query->isEmpty() || (quotes && !m_quirks.quotesQueryIsLiteral);
        SubsonicReplyNode result(QStringLiteral("searchResult3"));
        // One page of the items whose name matches. An empty query pages
        // the list itself, so listing a whole library page by page costs
        // no more than its size.
        auto page = [&](const auto& items, auto name, const char* offsetName, const char* countName, auto makeNode) {
            const qsizetype offset = std::max(0, intParam(offsetName, 0));
            const qsizetype count = std::max(0, intParam(countName, 20));
            // `matched` counts the matches passed so far. When everything is listed, position and
            // match number are the same, so the loop can jump straight to the offset: offset 40
            // and count 20 visit items 40 to 59. With a search text the count has to start at 0
            // and walk the list.
            qsizetype matched = everything ? std::min(offset, items.size()) : 0;
            for (qsizetype i = matched; i < items.size() && matched < offset + count; ++i) {
                if (!everything && !containsFolded(name(items[i]), *query))
                    continue;
                // Compares before it counts: with offset 2, matches 0 and 1 are counted but not
                // added, and match 2 is the first in the reply.
                if (matched++ >= offset)
                    result.add(makeNode(items[i]));
            }
        };
        result.list(QStringLiteral("artist")).list(QStringLiteral("album")).list(QStringLiteral("song"));
        // The three lists are paged independently, each by its own offset and count, so a client
        // can page through songs while asking for 0 artists.
        page(m_library.artists, [](const auto& a) { return a.name; }, "artistOffset", "artistCount",
             [&](const auto& a) { return artistNode(a); });
        page(m_library.albums, [](const auto& a) { return a.name; }, "albumOffset", "albumCount",
             [&](const auto& a) { return albumNode(a); });
        page(m_library.songs, [](const auto& s) { return s.title; }, "songOffset", "songCount",
             [&](const auto& s) { return songNode(s); });
        return MethodOutcome::of(result);
    }

    MethodOutcome getPlaylists()
    {
        SubsonicReplyNode list(QStringLiteral("playlists"));
        list.list(QStringLiteral("playlist"));
        for (const FakeSubsonicPlaylist& playlist : m_library.playlists) {
            // Private playlists of other known users are hidden. The entries are left out of this
            // listing; `getPlaylist` sends them.
            if (playlist.isPublic || !ownedByAnotherUser(playlist))
                list.add(playlistNode(playlist, false));
        }
        return MethodOutcome::of(list);
    }

    MethodOutcome getPlaylist()
    {
        std::optional<MethodOutcome> failure;
        const FakeSubsonicPlaylist* playlist = named(&FakeSubsonicLibrary::playlist, "Playlist", failure);
        if (!playlist)
            return *failure;
        return MethodOutcome::of(playlistNode(*playlist, true));
    }

    // Reports the first id that names no song, or nullopt. Callers run it before they change
    // anything, so one unknown id refuses the whole request. The auth failure type serves here as
    // a plain pair of code and message.
    std::optional<SubsonicAuthFailure> unknownSongAmong(const QStringList& ids) const
    {
        for (const QString& id : ids) {
            if (!m_library.song(id))
                return SubsonicAuthFailure{kNotFound, QStringLiteral("Song not found: ") + id};
        }
        return std::nullopt;
    }

    MethodOutcome createPlaylist()
    {
        const QStringList songIds = params("songId");
        if (auto failure = unknownSongAmong(songIds))
            return MethodOutcome::fail(failure->code, failure->message);
        // Read once, so a new playlist has equal `created` and `changed` times.
        const QDateTime now = Clock::instance().now().toUTC();
        FakeSubsonicPlaylist* playlist = nullptr;
        if (const auto existing = param("playlistId")) {
            playlist = m_library.playlist(*existing);
            if (!playlist)
                return MethodOutcome::fail(kNotFound, QStringLiteral("Playlist not found"));
            // With a "playlistId" the call replaces the whole song list of that playlist; "name"
            // is not read and `created` stays as it was. Without "songId" the playlist becomes
            // empty.
            playlist->entries = songIds;
        } else {
            const auto name = param("name");
            if (!name)
                return MethodOutcome::missing("name");
            // `addPlaylist` returns a reference into the library's list, so this pointer may be
            // used just until playlists are next added or removed. The number goes up with each
            // new playlist, so a deleted one's number is not handed out again.
            playlist = &m_library.addPlaylist(QStringLiteral("pl%1").arg(m_server.m_nextPlaylistNumber++), *name,
                                              songIds);
            playlist->owner = m_user;
            playlist->created = now;
        }
        playlist->changed = now;
        // The playlist has been made all the same; the client has to find its id through
        // `getPlaylists`.
        if (m_quirks.createPlaylistAnswersNothing)
            return MethodOutcome::ok();
        return MethodOutcome::of(playlistNode(*playlist, true));
    }

    MethodOutcome updatePlaylist()
    {
        const auto id = param("playlistId");
        if (!id)
            return MethodOutcome::missing("playlistId");
        FakeSubsonicPlaylist* playlist = m_library.playlist(*id);
        if (!playlist)
            return MethodOutcome::fail(kNotFound, QStringLiteral("Playlist not found"));
        if (ownedByAnotherUser(*playlist))
            return MethodOutcome::fail(kNotAuthorized, QStringLiteral("Permission denied for playlist ") + *id);
        const QStringList additions = params("songIdToAdd");
        if (auto failure = unknownSongAmong(additions))
            return MethodOutcome::fail(failure->code, failure->message);

        // Work on a copy, so a refused request changes nothing.
        QStringList entries = playlist->entries;
        // Unless the quirk is set, indexes refer to the list as it was before the request. For
        // entries a, b, c, d and indexes 0 and 1 that leaves c, d. Under the quirk each removal
        // shifts the next one: index 0 leaves b, c, d, then index 1 takes c and leaves b, d.
        const QStringList before = entries;
        QList<qsizetype> snapshotRemovals;
        for (const QString& text : params("songIndexToRemove")) {
            bool ok = false;
            const qsizetype index = text.toLongLong(&ok);
            // The range check follows the same reading: under the quirk an index must fit the list
            // as already shortened, otherwise the original one.
            const qsizetype size = m_quirks.removalsAppliedInOrder ? entries.size() : before.size();
            if (!ok || index < 0 || index >= size)
                return MethodOutcome::fail(kGeneric, QStringLiteral("Index out of range: ") + text);
            if (m_quirks.removalsAppliedInOrder)
                entries.removeAt(index);
            else
                snapshotRemovals << index;
        }
        // Removing from the highest index down keeps the lower ones pointing at the right entries.
        std::sort(snapshotRemovals.begin(), snapshotRemovals.end(), std::greater<>());
        // An index given twice removes one entry. The sort above puts equal indexes side by side,
        // as `std::unique` needs.
        snapshotRemovals.erase(std::unique(snapshotRemovals.begin(), snapshotRemovals.end()), snapshotRemovals.end());
        for (qsizetype index : snapshotRemovals)
            entries.removeAt(index);
        // Songs are added after the removals, so an index cannot refer to a song added by the same
        // request.
        entries += additions;

        // Nothing below this line can fail, so the request takes effect as a whole. Absent
        // parameters leave their fields alone, while an empty "comment" clears the comment.
        playlist->entries = entries;
        if (const auto name = param("name"))
            playlist->name = *name;
        if (const auto comment = param("comment"))
            playlist->comment = *comment;
        if (const auto isPublic = param("public"))
            playlist->isPublic = *isPublic == QStringLiteral("true");
        playlist->changed = Clock::instance().now().toUTC();
        return MethodOutcome::ok();
    }

    MethodOutcome deletePlaylist()
    {
        const auto id = param("id");
        if (!id)
            return MethodOutcome::missing("id");
        // Returns how many playlists were removed; 0 means that the id named none.
        const auto removed = m_library.playlists.removeIf([&](const auto& p) { return p.id == *id; });
        if (removed == 0)
            return MethodOutcome::fail(kNotFound, QStringLiteral("Playlist not found"));
        return MethodOutcome::ok();
    }

    // The starred field of the song, album or artist `id` names; the plain
    // "id" parameter may name any of the three.
    std::optional<QDateTime>* starredField(const QString& id, const char* kind)
    {
        // For "id" the order is song, album, artist, so an id shared by a song and an album means
        // the song. "albumId" looks among albums alone and "artistId" among artists alone. The
        // pointer leads into the library's lists and is good until one of them is added to or
        // removed from.
        const QString k = QString::fromLatin1(kind);
        if (k == QStringLiteral("id") || k == QStringLiteral("song")) {
            if (auto* song = m_library.song(id))
                return &song->starred;
        }
        if (k != QStringLiteral("artistId")) {
            if (auto* album = m_library.album(id))
                return &album->starred;
        }
        if (k != QStringLiteral("albumId")) {
            if (auto* artist = m_library.artist(id))
                return &artist->starred;
        }
        return nullptr;
    }

    MethodOutcome setStarred(bool starred)
    {
        // First collects the fields to change and writes them after every id has been checked, so
        // a request with one bad id stars nothing.
        QList<std::optional<QDateTime>*> fields;
        for (const char* kind : {"id", "albumId", "artistId"}) {
            for (const QString& id : params(kind)) {
                std::optional<QDateTime>* field = starredField(id, kind);
                if (!field)
                    return MethodOutcome::fail(kNotFound, QStringLiteral("Item not found: ") + id);
                // Checked before anything is written, so naming an unstarred item twice in one
                // request does not trip this quirk.
                if (starred && field->has_value() && m_quirks.starringStarredFails)
                    return MethodOutcome::fail(kGeneric, QStringLiteral("Item already starred: ") + id);
                fields << field;
            }
        }
        // Starring again replaces the time, and unstarring an item that has no star succeeds
        // without effect.
        for (std::optional<QDateTime>* field : fields)
            *field = starred ? std::optional<QDateTime>(Clock::instance().now().toUTC()) : std::nullopt;
        return MethodOutcome::ok();
    }

    MethodOutcome star() { return setStarred(true); }
    MethodOutcome unstar() { return setStarred(false); }

    MethodOutcome setRating()
    {
        const auto id = param("id");
        const auto ratingText = param("rating");
        if (!id || !ratingText)
            return MethodOutcome::fail(kMissingParameter, QStringLiteral("Required parameter is missing"));
        const int rating = ratingText->toInt();
        // 0 is allowed and takes the rating away again; the "highest" album list keeps just albums
        // above 0.
        if (rating < 0 || rating > 5)
            return MethodOutcome::fail(kGeneric, QStringLiteral("Invalid rating: ") + *ratingText);
        int* field = nullptr;
        if (auto* song = m_library.song(*id))
            field = &song->userRating;
        // Under the quirk, albums and artists are named by a prefix in front of their id: "al-al3"
        // rates album "al3", and a bare "al3" is not found. Songs are looked up by their bare id
        // either way.
        const bool albumPrefix = id->startsWith(QStringLiteral("al-"));
        const bool artistPrefix = id->startsWith(QStringLiteral("ar-"));
        if (!field && m_quirks.ratingNeedsPrefixedIds) {
            if (auto* album = albumPrefix ? m_library.album(id->mid(3)) : nullptr)
                field = &album->userRating;
            else if (auto* artist = artistPrefix ? m_library.artist(id->mid(3)) : nullptr)
                field = &artist->userRating;
            if (!field)
                return MethodOutcome::reply(FakeReply::text("Not Found", "text/plain", 404));
        } else if (!field) {
            if (auto* album = m_library.album(*id))
                field = &album->userRating;
            else if (auto* artist = m_library.artist(*id))
                field = &artist->userRating;
            if (!field)
                return MethodOutcome::fail(kNotFound, QStringLiteral("Item not found: ") + *id);
        }
        *field = rating;
        return MethodOutcome::ok();
    }

    MethodOutcome scrobble()
    {
        const QStringList ids = params("id");
        if (ids.isEmpty())
            return MethodOutcome::missing("id");
        // Every id is checked before any play is counted, which is also why the lookups in the
        // loop need no null check.
        if (auto failure = unknownSongAmong(ids))
            return MethodOutcome::fail(failure->code, failure->message);
        const QStringList times = params("time");
        const QString submission = param("submission").value_or(QStringLiteral("true"));
        // A call without "submission" counts as a play. Other values than "true" just mark the
        // song as now playing and leave its play count alone.
        const bool submitted = submission.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            FakeSubsonicSong* song = m_library.song(ids[i]);
            if (submitted) {
                ++song->playCount;
                // Times, in milliseconds since the epoch, are paired with ids by position: with
                // ids s1 and s2 and one time, s1 gets that time and s2 the clock's current one.
                song->played = i < times.size() ? QDateTime::fromMSecsSinceEpoch(times[i].toLongLong(), Qt::UTC)
                                                : Clock::instance().now().toUTC();
            } else {
                // Removing before appending keeps a song in the list once and puts the latest one
                // at the end.
                m_server.m_nowPlaying.removeAll(song->id);
                m_server.m_nowPlaying << song->id;
            }
        }
        return MethodOutcome::ok();
    }

    MethodOutcome getScanStatus()
    {
        SubsonicReplyNode status(QStringLiteral("scanStatus"));
        status.set(QStringLiteral("scanning"), m_library.scanning)
            .set(QStringLiteral("count"), int(m_library.songs.size()))
            .set(QStringLiteral("folderCount"), int(m_library.folders.size()));
        return MethodOutcome::of(status);
    }

    MethodOutcome getLyrics()
    {
        // Absent and empty parameters are treated alike. An empty artist matches songs by anyone,
        // while the title must match, ignoring case.
        const QString artistName = param("artist").value_or(QString());
        const QString title = param("title").value_or(QString());
        for (const FakeSubsonicSong& song : m_library.songs) {
            const FakeSubsonicArtist* artist = m_library.artistOfSong(song);
            // A song without lyrics is skipped, not answered with nothing, so a later song with
            // the same title can still supply them.
            if (song.lyrics.isEmpty() || song.title.compare(title, Qt::CaseInsensitive) != 0)
                continue;
            if (!artistName.isEmpty() && (!artist || artist->name.compare(artistName, Qt::CaseInsensitive) != 0))
                continue;
            SubsonicReplyNode lyrics(QStringLiteral("lyrics"));
            lyrics.set(QStringLiteral("artist"), artist ? artist->name : QString()).set(QStringLiteral("title"),
                                                                                        song.title);
            lyrics.text = song.lyrics;
            return MethodOutcome::of(lyrics);
        }
        // When nothing matches, the reply is still a success: either a lyrics element without text
        // or, under the quirk, no element.
        if (m_quirks.lyricsReplyWithoutElement)
            return MethodOutcome::ok();
        return MethodOutcome::of(SubsonicReplyNode(QStringLiteral("lyrics")));
    }

    MethodOutcome stream()
    {
        std::optional<MethodOutcome> failure;
        const FakeSubsonicSong* song = named(&FakeSubsonicLibrary::song, "Song", failure);
        if (!song)
            return *failure;
        const QString format = param("format").value_or(QStringLiteral("raw"));
        static const QHash<QString, QByteArray> transcoded = {
            {QStringLiteral("mp3"), "audio/mpeg"},
            {QStringLiteral("aac"), "audio/aac"},
            {QStringLiteral("opus"), "audio/ogg"},
        };
        // Both an absent "format" and an empty one mean the song as stored, sent with its own
        // content type.
        const bool raw = format == QStringLiteral("raw") || format.isEmpty();
        if (!raw && !transcoded.contains(format))
            return MethodOutcome::fail(kGeneric, QStringLiteral("Unknown format: ") + format);
        // A transcode stands in as the same bytes, labelled with the target format.
        FakeReply reply = FakeReply::bytes(song->audio, raw ? song->contentType.toUtf8() : transcoded.value(format));
        // These quirks shape how the bytes are delivered: in how many pieces, how far apart, and
        // where the transfer is cut.
        reply.pieceCount = m_quirks.streamPieces;
        reply.pieceIntervalMs = m_quirks.streamPieceIntervalMs;
        reply.cutAfterBytes = m_quirks.streamCutAfterBytes;
        // A chunked HTTP reply does not state its length up front, and byte ranges are switched
        // off along with it. Raw streams are not affected by this quirk.
        if (!raw && m_quirks.chunkedTranscodes) {
            reply.chunked = true;
            reply.acceptRanges = false;
        }
        return MethodOutcome::reply(reply);
    }

    MethodOutcome getCoverArt()
    {
        const auto id = param("id");
        if (!id)
            return MethodOutcome::missing("id");
        // The id is not looked up in the library, so an unknown one gets a picture too. The id is
        // passed on to the picture maker.
        return MethodOutcome::reply(FakeReply::bytes(fakePicture("png", *id), "image/png"));
    }

    FakeSubsonicLibraryServer& m_server;
    // The server's own library and not a copy, so what a handler changes outlasts this object.
    FakeSubsonicLibrary& m_library;
    const FakeSubsonicQuirks& m_quirks;
    const QUrlQuery& m_params;
    QString m_user;
};

// A preset for a server that wants the password itself: `authenticate` answers the token form with
// code 10, and `answer` treats the four listed methods as absent.
FakeSubsonicQuirks FakeSubsonicQuirks::passwordOnlyServer()
{
    FakeSubsonicQuirks quirks;
    quirks.tokenAuth = TokenAuth::refusedWithCode10;
    quirks.missingMethods = {QStringLiteral("getScanStatus"), QStringLiteral("getLyrics"),
                             QStringLiteral("getSimilarSongs"), QStringLiteral("getTopSongs")};
    return quirks;
}

FakeSubsonicLibraryServer::FakeSubsonicLibraryServer(FakeSubsonicLibrary library) : m_library(std::move(library))
{
    for (const QString& method : FakeSubsonicMethods::names()) {
        // The handler reads the quirks at each request, so a test may change them after
        // construction. It captures `this`, so the server must stay where it was built.
        restRoute(method, [this, method](const RecordedRequest& request, const Caller& caller) {
            FakeReply reply = answer(method, request, caller.username);
            // A delay quirk can lengthen a reply's delay but not shorten it: 500 ms set by an
            // override stays 500 against a quirk of 200. Methods without an entry count as 0.
            reply.delayMs = std::max(reply.delayMs, m_quirks.replyDelayMs.value(method));
            // Pages from the given offset onward are held back for a day, which in a test means
            // they do not arrive. A request without the offset parameter counts as offset 0. The
            // call has already been carried out and counted by then; just its reply is late.
            if (const auto& held = m_quirks.heldPages; held && held->method == method
                && request.params().queryItemValue(held->offsetParameter).toInt() >= held->from)
                reply.delayMs = std::max(reply.delayMs, 24 * 3600 * 1000);
            return reply;
        });
    }
}

void FakeSubsonicLibraryServer::addUser(const QString& name, const QString& password)
{
    // `authenticate` and the playlist ownership check read this table, so users have to be added
    // through this method and not through the base class alone.
    m_users.insert(name, password);
    FakeSubsonicServer::addUser(name, password);
}

void FakeSubsonicLibraryServer::keepAlbumOrders()
{
    // Switches the keeping of orders on with an empty table, which `getAlbumList2` fills type by
    // type. A second call throws the stored orders away, so call it again after changing the
    // albums, their names or their dates.
    m_albumOrders.emplace();
    m_library.album(QString()); // a lookup builds the library's index
}

// The handler takes the place of the method's normal answer. The missing-method and refused-call
// quirks are checked before it, and the reply delays still apply to what it returns.
void FakeSubsonicLibraryServer::overrideMethod(const QString& method, FakeHandler handler)
{
    m_overrides.insert(method, std::move(handler));
}

QList<RecordedRequest> FakeSubsonicLibraryServer::callsOf(const QString& method) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : requests()) {
        // Compares the extracted name, so calls with and without ".view" are both found.
        if (subsonicMethodOf(request.path) == method)
            found << request;
    }
    return found;
}

// One entry per recorded request, in order; a request outside "/rest/" appears as an empty string.
QStringList FakeSubsonicLibraryServer::methodsCalled() const
{
    QStringList methods;
    for (const RecordedRequest& request : requests())
        methods << subsonicMethodOf(request.path);
    return methods;
}

bool FakeSubsonicLibraryServer::wantsJson(const RecordedRequest& request) const
{
    // XML is the default: without the quirk, a missing "f" or a value other than "json" gives XML.
    return request.params().queryItemValue(QStringLiteral("f")) == QStringLiteral("json")
           || m_quirks.jsonWithoutFormatParameter;
}

FakeReply FakeSubsonicLibraryServer::failureReply(bool json, int code, const QString& message) const
{
    // Changes a copy, since `m_envelope` is also used for the successful replies.
    SubsonicEnvelope failed = m_envelope;
    failed.status = QStringLiteral("failed");
    SubsonicReplyNode error(QStringLiteral("error"));
    error.set(QStringLiteral("code"), code).set(QStringLiteral("message"), message);
    return json ? FakeReply::json(subsonicJson(failed, &error, false)) : FakeReply::xml(subsonicXml(failed, &error));
}

// The check of FakeSubsonicServer, with this server's refusal of the token
// form and the protocol version check, answered in the request's format.
FakeMusicServer::Verdict FakeSubsonicLibraryServer::authenticate(const RecordedRequest& request)
{
    const QUrlQuery params = request.params();
    const bool json = wantsJson(request);
    const bool tokenForm = params.hasQueryItem(QStringLiteral("t"));
    // Tokens can be refused for everybody by `tokenAuth` or just for the users in
    // `directoryUsers`, who then have to send their password.
    const bool refusesTokens = m_quirks.tokenAuth != FakeSubsonicQuirks::TokenAuth::accepted
                               || m_quirks.directoryUsers.contains(params.queryItemValue(QStringLiteral("u")));
    SubsonicAuthResult result = checkSubsonicAuth(params, m_users, !refusesTokens);
    // Turns the refusal into a complaint about the missing password parameter, as that quirk
    // demands. A directory user on a server that otherwise accepts tokens still gets the original
    // code.
    if (result.failure && result.failure->code == kTokenNotSupported
        && m_quirks.tokenAuth == FakeSubsonicQuirks::TokenAuth::refusedWithCode10 && tokenForm)
        result.failure = SubsonicAuthFailure{kMissingParameter, QStringLiteral("Required parameter is missing: p")};
    if (!result.username)
        return refuse(failureReply(json, result.failure->code, result.failure->message));

    // Versions are compared after the credentials, so a wrong password is reported before an
    // unsuitable version.
    const QList<int> client = versionParts(params.queryItemValue(QStringLiteral("v")));
    const QList<int> server = versionParts(m_envelope.version);
    // The client's major version must equal the server's and its minor version must not be higher;
    // the patch part is ignored. Against a server at 1.13, a client at 1.8 passes, 1.16 and 2.0
    // get code 30, and a request without "v" reads as 0.0.0 and gets code 20.
    if (client[0] < server[0])
        return refuse(failureReply(
            json, kClientTooOld, QStringLiteral("Incompatible Subsonic REST protocol version. Client must upgrade.")));
    if (client[0] > server[0] || (client[0] == server[0] && client[1] > server[1]))
        return refuse(failureReply(
            json, kServerTooOld, QStringLiteral("Incompatible Subsonic REST protocol version. Server must upgrade.")));
    return accept(*result.username);
}

FakeReply FakeSubsonicLibraryServer::answer(const QString& method, const RecordedRequest& request, const QString& user)
{
    const bool json = wantsJson(request);
    // Comes before the call counter, so calls to a missing method are not counted. Depending on
    // the quirk the client sees a protocol error or an HTML page with status 404.
    if (m_quirks.missingMethods.contains(method)) {
        if (m_quirks.missingMethodAsError0)
            return failureReply(json, kGeneric, QStringLiteral("Unknown method"));
        return FakeReply::text("<html><body><h1>404 Not Found</h1></body></html>", "text/html", 404);
    }
    // The count starts at 1 for each method and includes refused and overridden calls, so a quirk
    // that lists call 2 refuses the second request and lets a retry through as the third.
    const int call = ++m_callCounts[method];
    if (m_quirks.refusedCalls.value(method).contains(call))
        return failureReply(json, kGeneric, QStringLiteral("Refused call ") + QString::number(call));
    // Without an override the lookup gives an empty handler, which tests as false.
    if (const FakeHandler override = m_overrides.value(method))
        return override(request);

    const QUrlQuery params = request.params();
    FakeSubsonicMethods methods(*this, params, user);
    const MethodOutcome outcome = methods.run(method);
    // Audio, pictures and HTTP errors go out as they are, without an envelope and whatever format
    // was asked for.
    if (outcome.raw)
        return *outcome.raw;
    if (outcome.failure)
        return failureReply(json, outcome.failure->code, outcome.failure->message);
    // A null payload gives the envelope alone, which is the answer of calls such as `ping` and
    // `star`.
    const SubsonicReplyNode* payload = outcome.payload ? &*outcome.payload : nullptr;
    // The quirk about empty lists is passed to the JSON writer alone; XML output does not depend
    // on it.
    return json ? FakeReply::json(subsonicJson(m_envelope, payload, m_quirks.emptyListsWithoutKey))
                : FakeReply::xml(subsonicXml(m_envelope, payload));
}

} // namespace vantelo::test
