/*
 * Answers the fake server's native "/api/" requests from its in-memory library. answerNative()
 * builds one FakeNavidromeNative per request, and answer() picks a handler by path and method.
 * List handlers collect pointers to the items that match, sort them by "_sort" and "_order", and
 * cut out one page of JSON text. Edit handlers change the server's own playlists and raise
 * m_revision, which songList() checks before it reuses the sorted song list kept on the server.
 */
#include "fakes/FakeNavidromeItems.h"
#include "fakes/FakeNavidromeServer.h"

#include <QRandomGenerator>
#include <algorithm>
#include <functional>
#include <map>

namespace vantelo::test {

namespace {

using Json = nlohmann::ordered_json;
using SongLess = std::function<bool(const FakeSubsonicSong&, const FakeSubsonicSong&)>;

// Reads the time through Clock, the same source the server uses for sessions, stars and plays, so
// playlist dates agree with them.
QDateTime ndNativeNow() { return Clock::instance().now(); }

// For bodies that are already JSON text, such as the joined items of a page, so they need not be
// parsed again.
FakeReply ndJsonText(const QByteArray& body, int status = 200) { return FakeReply::json(body, status); }

FakeReply ndNotFound() { return FakeMusicServer::jsonReply(Json{{"error", "data not found"}}, 404); }

FakeReply ndBadRequest(const QString& message)
{
    return FakeMusicServer::jsonReply(Json{{"error", message.toStdString()}}, 400);
}

// Three-way comparison built on operator< alone, so it serves strings, numbers and dates alike:
// ndCompare(3, 5) is -1, ndCompare(5, 3) is 1 and equal values give 0.
template<typename T>
int ndCompare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// An unset time counts as 0, the epoch, so songs never played or starred come before those with a
// later date when sorting upwards.
qint64 ndStamp(const std::optional<QDateTime>& time) { return time ? time->toMSecsSinceEpoch() : 0; }

// The sort keys of the native song list and what each compares.
const std::map<QString, std::function<int(const FakeSubsonicLibrary&, const FakeSubsonicSong&,
                                          const FakeSubsonicSong&)>>&
ndSongOrders()
{
    using L = const FakeSubsonicLibrary&;
    using S = const FakeSubsonicSong&;
    // These helpers are static so that the comparators below can name them without a capture. A
    // song whose album is not in the library sorts under an empty name.
    static const auto albumName = [](L library, S song) {
        const FakeSubsonicAlbum* album = library.album(song.albumId);
        return album ? album->name : QString();
    };
    static const auto artistName = [](L library, S song) {
        const FakeSubsonicArtist* artist = library.artistOfSong(song);
        return artist ? artist->name : QString();
    };
    // Orders by album name, then album id, disc and track. The id keeps two albums of the same
    // name apart instead of mixing their tracks; within one album, disc 1 track 9 comes before
    // disc 2 track 1.
    static const auto albumOrder = [](L library, S a, S b) {
        if (const int byName = ndCompare(albumName(library, a), albumName(library, b)))
            return byName;
        if (const int byAlbum = ndCompare(a.albumId, b.albumId))
            return byAlbum;
        if (const int byDisc = ndCompare(a.discNumber, b.discNumber))
            return byDisc;
        return ndCompare(a.track, b.track);
    };
    // The keys are also the list of accepted "_sort" values, since callers refuse a name not found
    // here. "random" is present just to pass that lookup: sortItems() shuffles before it would
    // call the comparator.
    static const std::map<QString, std::function<int(L, S, S)>> orders = {
        {QStringLiteral("title"), [](L, S a, S b) { return ndCompare(a.title, b.title); }},
        {QStringLiteral("album"), albumOrder},
        {QStringLiteral("albumArtist"),
         [](L library, S a, S b) {
             // Falls through to the album order, so one artist's songs stay grouped by album and
             // in track order.
             if (const int byArtist = ndCompare(artistName(library, a), artistName(library, b)))
                 return byArtist;
             return albumOrder(library, a, b);
         }},
        {QStringLiteral("createdAt"), [](L, S a, S b) { return ndCompare(a.created, b.created); }},
        {QStringLiteral("minYear"),
         [](L library, S a, S b) {
             // The year belongs to the album, not the song; a missing album or an unknown year
             // counts as 0.
             const FakeSubsonicAlbum* x = library.album(a.albumId);
             const FakeSubsonicAlbum* y = library.album(b.albumId);
             return ndCompare(x ? x->year.value_or(0) : 0, y ? y->year.value_or(0) : 0);
         }},
        {QStringLiteral("play_date"), [](L, S a, S b) { return ndCompare(ndStamp(a.played), ndStamp(b.played)); }},
        {QStringLiteral("play_count"), [](L, S a, S b) { return ndCompare(a.playCount, b.playCount); }},
        {QStringLiteral("rating"), [](L, S a, S b) { return ndCompare(a.userRating, b.userRating); }},
        {QStringLiteral("starredAt"), [](L, S a, S b) { return ndCompare(ndStamp(a.starred), ndStamp(b.starred)); }},
        {QStringLiteral("id"), [](L, S a, S b) { return ndCompare(a.id, b.id); }},
        {QStringLiteral("random"), [](L, S, S) { return 0; }},
    };
    return orders;
}

} // namespace

// The native interface over the server's library.
class FakeNavidromeNative {
public:
    // Keeps references to the server, its library and the request, so the object must not outlive
    // the call it is built for. Edits through m_library change the server's own data.
    FakeNavidromeNative(FakeNavidromeServer& server, const RecordedRequest& request, const QString& user)
        : m_server(server), m_library(server.m_library), m_request(request), m_params(request.query), m_user(user)
    {
    }

    // Chooses by the number of path parts first, then by method and resource. Combinations that
    // match no branch, such as a POST to "song", fall through to the 404 at the end.
    FakeReply answer()
    {
        // The path must start with "/api/". "/api/playlist/pl-3/tracks" gives "playlist", "pl-3"
        // and "tracks"; value() yields an empty string for a part that is absent, so a bare
        // "/api/song" has an empty id.
        const QStringList parts = m_request.path.mid(QStringLiteral("/api/").size()).split(u'/');
        const QByteArray& method = m_request.method;
        const QString resource = parts.value(0);
        const QString id = parts.value(1);
        if (parts.size() == 1 && method == "GET") {
            if (resource == QStringLiteral("song"))
                return songList();
            if (resource == QStringLiteral("album"))
                return albumList();
            if (resource == QStringLiteral("artist"))
                return artistList();
            if (resource == QStringLiteral("playlist"))
                return playlistList();
            if (resource == QStringLiteral("radio"))
                return radioList();
        }
        if (parts.size() == 1 && method == "POST" && resource == QStringLiteral("playlist"))
            return createPlaylist();
        // Radio stations have no branch here: they can be listed, but asking for a single one ends
        // in 404.
        if (parts.size() == 2 && method == "GET") {
            if (resource == QStringLiteral("song"))
                return item(m_library.song(id), [&](const auto& song) { return navidromeSongJson(m_library, song); });
            if (resource == QStringLiteral("album"))
                return item(m_library.album(id), [&](const auto& album) { return navidromeAlbumJson(m_library, album); });
            if (resource == QStringLiteral("artist"))
                return item(m_library.artist(id),
                            [&](const auto& artist) { return navidromeArtistJson(m_library, artist); });
            if (resource == QStringLiteral("playlist"))
                return item(m_library.playlist(id),
                            [&](const auto& playlist) { return navidromePlaylistJson(m_library, playlist); });
        }
        if (resource == QStringLiteral("playlist") && parts.size() == 2 && method == "PUT")
            return updatePlaylist(id);
        if (resource == QStringLiteral("playlist") && parts.size() == 2 && method == "DELETE")
            return deletePlaylist(id);
        // The id here is the playlist's. The tracks to delete are named in the query by position,
        // not in the path.
        if (resource == QStringLiteral("playlist") && parts.size() == 3 && parts[2] == QStringLiteral("tracks")) {
            if (method == "GET")
                return trackList(id);
            if (method == "POST")
                return addTracks(id);
            if (method == "DELETE")
                return removeTracks(id);
        }
        return ndNotFound();
    }

private:
    // Tells an absent parameter from an empty one: without "album_id" there is no album filter,
    // while "album_id=" asks for songs whose album id is empty. Percent escapes are decoded.
    std::optional<QString> param(const char* name) const
    {
        const QString key = QString::fromLatin1(name);
        if (!m_params.hasQueryItem(key))
            return std::nullopt;
        return m_params.queryItemValue(key, QUrl::FullyDecoded);
    }
    // The match is exact: a missing "_order", or any value other than "DESC", sorts upwards.
    bool descending() const { return param("_order").value_or(QStringLiteral("ASC")) == QStringLiteral("DESC"); }
    // An absent parameter lets everything through, as does an empty one, because each text
    // contains the empty string.
    bool contains(const QString& text, const char* name) const
    {
        const auto wanted = param(name);
        return !wanted || text.contains(*wanted, Qt::CaseInsensitive);
    }
    // Without the parameter both kinds pass. "true" keeps starred items, and any other value keeps
    // the unstarred ones.
    bool starredMatches(bool starred) const
    {
        const auto wanted = param("starred");
        return !wanted || (*wanted == QStringLiteral("true")) == starred;
    }
    // Text that is not a number reads as 0 and so selects the items rated 0.
    bool ratingMatches(int rating) const
    {
        const auto wanted = param("rating");
        return !wanted || wanted->toInt() == rating;
    }

    // Takes the result of a library lookup, where null means no such id and becomes a 404.
    template<typename Item, typename ToJson>
    FakeReply item(const Item* found, ToJson toJson) const
    {
        return found ? ndJsonText(toJson(*found)) : ndNotFound();
    }

    // One page of `items` (already filtered and sorted) by "_start" and "_end".
    template<typename Item, typename ToJson>
    FakeReply page(const QList<const Item*>& items, ToJson toJson) const
    {
        // A missing or unreadable "_start" is 0, and one past the end is held at the size, which
        // gives an empty page. With 250 items, "_start=200" and "_end=300" list indexes 200 to
        // 249.
        const qsizetype start = std::clamp<qsizetype>(param("_start").value_or(QString()).toLongLong(), 0, items.size());
        const qsizetype askedEnd = param("_end").value_or(QString()).toLongLong();
        // "_end" is exclusive. When it is missing, or not greater than the start, the page runs to
        // the end of the list.
        const qsizetype end = askedEnd <= start ? items.size() : std::min<qsizetype>(askedEnd, items.size());
        QByteArray body("[");
        for (qsizetype i = start; i < end; ++i) {
            if (i > start)
                body.append(',');
            body.append(toJson(*items.at(i), i));
        }
        body.append(']');
        // The header carries the size of the whole filtered list, not of this page, so a client
        // can tell how many pages remain.
        return ndJsonText(body).withHeader("X-Total-Count", QByteArray::number(items.size()));
    }

    // Sorts by `order` (-1, 0, 1), stable, reversed for "DESC"; "random" shuffles.
    template<typename Item, typename Order>
    void sortItems(QList<const Item*>& items, Order order) const
    {
        // Shuffling ignores "_order" and draws anew on each call, so two requests need not agree
        // on the order.
        if (param("_sort") == QStringLiteral("random")) {
            std::shuffle(items.begin(), items.end(), *QRandomGenerator::global());
            return;
        }
        const bool desc = descending();
        // Swaps the sense of the comparison instead of reversing the sorted list, so items that
        // compare equal keep their library order in both directions. Both forms are strict, as
        // std::stable_sort requires.
        std::stable_sort(items.begin(), items.end(), [&](const Item* a, const Item* b) {
            const int c = order(*a, *b);
            return desc ? c > 0 : c < 0;
        });
    }

    // ---- songs

    bool songMatches(const FakeSubsonicSong& song) const
    {
        // A song must pass each filter that is given; an absent parameter does not restrict the
        // list.
        if (const auto albumId = param("album_id"); albumId && song.albumId != *albumId)
            return false;
        // The artist is looked up through artistOfSong(), and a song for which it finds none
        // cannot match an "artist_id".
        if (const auto artistId = param("artist_id")) {
            const FakeSubsonicArtist* artist = m_library.artistOfSong(song);
            if (!artist || artist->id != *artistId)
                return false;
        }
        if (const auto suffix = param("suffix"); suffix && song.suffix != *suffix)
            return false;
        return contains(song.title, "title") && starredMatches(song.starred.has_value())
               && ratingMatches(song.userRating);
    }

    FakeReply songList()
    {
        const QString sort = param("_sort").value_or(QStringLiteral("title"));
        // An unknown sort name is refused before the cache is touched, so a bad request leaves the
        // cached list as it was.
        const auto order = ndSongOrders().find(sort);
        if (order == ndSongOrders().end())
            return ndBadRequest(QStringLiteral("invalid sort: ") + sort);
        // A large library is listed page after page in one order: it is sorted once.
        QUrlQuery listing = m_params;
        // The key is the query without its page bounds: "_sort=title&_start=0&_end=100" and
        // "_sort=title&_start=100&_end=200" both become "_sort=title" and share one sorted list.
        // Other filters stay in the key, because they change what is listed.
        listing.removeAllQueryItems(QStringLiteral("_start"));
        listing.removeAllQueryItems(QStringLiteral("_end"));
        auto& cache = m_server.m_songListCache;
        const QString key = listing.toString();
        // The cached list holds pointers into m_library.songs, so it may be reused only while they
        // still point at the same, unchanged songs. The revision reveals edits made in place, such
        // as a new rating; the count and the data address reveal a list that has grown or moved. A
        // random listing is rebuilt each time.
        if (sort == QStringLiteral("random") || cache.key != key || cache.revision != m_server.m_revision
            || cache.songCount != m_library.songs.size() || cache.songs != m_library.songs.constData()) {
            QList<const FakeSubsonicSong*> songs;
            for (const FakeSubsonicSong& song : m_library.songs) {
                if (songMatches(song))
                    songs << &song;
            }
            sortItems(songs, [&](const FakeSubsonicSong& a, const FakeSubsonicSong& b) {
                return order->second(m_library, a, b);
            });
            // The address is read after the loop above, since walking a non-const QList can detach
            // it and move its songs.
            cache = {key, m_server.m_revision, m_library.songs.size(), m_library.songs.constData(), songs};
        }
        return page(cache.list, [&](const FakeSubsonicSong& song, qsizetype) { return navidromeSongJson(m_library, song); });
    }

    // ---- albums and artists

    FakeReply albumList() const
    {
        // Albums are filtered and sorted afresh for each request; the pointers are used within
        // this call and not kept.
        QList<const FakeSubsonicAlbum*> albums;
        for (const FakeSubsonicAlbum& album : m_library.albums) {
            if (const auto artistId = param("artist_id"); artistId && album.artistId != *artistId)
                continue;
            if (contains(album.name, "name") && starredMatches(album.starred.has_value())
                && ratingMatches(album.userRating))
                albums << &album;
        }
        const QString sort = param("_sort").value_or(QStringLiteral("name"));
        using A = const FakeSubsonicAlbum&;
        // "name" and "album" are two names for one order. Albums without a year count as year 0
        // and so come first when sorting upwards.
        static const std::map<QString, std::function<int(A, A)>> orders = {
            {QStringLiteral("name"), [](A a, A b) { return ndCompare(a.name, b.name); }},
            {QStringLiteral("album"), [](A a, A b) { return ndCompare(a.name, b.name); }},
            {QStringLiteral("createdAt"), [](A a, A b) { return ndCompare(a.created, b.created); }},
            {QStringLiteral("minYear"), [](A a, A b) { return ndCompare(a.year.value_or(0), b.year.value_or(0)); }},
            {QStringLiteral("rating"), [](A a, A b) { return ndCompare(a.userRating, b.userRating); }},
            {QStringLiteral("starredAt"), [](A a, A b) { return ndCompare(ndStamp(a.starred), ndStamp(b.starred)); }},
            {QStringLiteral("id"), [](A a, A b) { return ndCompare(a.id, b.id); }},
            {QStringLiteral("random"), [](A, A) { return 0; }},
        };
        const auto order = orders.find(sort);
        // Checked before the iterator is used below, since end() has no comparator to call.
        if (order == orders.end())
            return ndBadRequest(QStringLiteral("invalid sort: ") + sort);
        sortItems(albums, order->second);
        return page(albums, [&](const FakeSubsonicAlbum& album, qsizetype) { return navidromeAlbumJson(m_library, album); });
    }

    FakeReply artistList() const
    {
        QList<const FakeSubsonicArtist*> artists;
        for (const FakeSubsonicArtist& artist : m_library.artists) {
            if (contains(artist.name, "name") && starredMatches(artist.starred.has_value())
                && ratingMatches(artist.userRating))
                artists << &artist;
        }
        // Name is the one order offered for artists, so "random" is refused here too, before
        // sortItems() could see it.
        if (param("_sort").value_or(QStringLiteral("name")) != QStringLiteral("name"))
            return ndBadRequest(QStringLiteral("invalid sort"));
        sortItems(artists, [](const FakeSubsonicArtist& a, const FakeSubsonicArtist& b) { return ndCompare(a.name, b.name); });
        return page(artists,
                    [&](const FakeSubsonicArtist& artist, qsizetype) { return navidromeArtistJson(m_library, artist); });
    }

    FakeReply radioList() const
    {
        QList<const FakeRadioStation*> stations;
        for (const FakeRadioStation& station : m_server.m_radios) {
            if (contains(station.name, "name"))
                stations << &station;
        }
        // "_sort" is not checked for stations: "random" shuffles them and any other value sorts by
        // name.
        sortItems(stations, [](const FakeRadioStation& a, const FakeRadioStation& b) { return ndCompare(a.name, b.name); });
        return page(stations, [](const FakeRadioStation& station, qsizetype) { return navidromeRadioJson(station); });
    }

    // ---- playlists

    FakeReply playlistList() const
    {
        // Playlists take no filters, so the total in the reply is the number in the library. As
        // with stations, a "_sort" other than "random" means by name.
        QList<const FakeSubsonicPlaylist*> playlists;
        for (const FakeSubsonicPlaylist& playlist : m_library.playlists)
            playlists << &playlist;
        sortItems(playlists,
                  [](const FakeSubsonicPlaylist& a, const FakeSubsonicPlaylist& b) { return ndCompare(a.name, b.name); });
        return page(playlists, [&](const FakeSubsonicPlaylist& playlist, qsizetype) {
            return navidromePlaylistJson(m_library, playlist);
        });
    }

    FakeReply trackList(const QString& playlistId) const
    {
        const FakeSubsonicPlaylist* playlist = m_library.playlist(playlistId);
        if (!playlist)
            return ndNotFound();
        // Ties each song to its place in the playlist, so the position survives sorting by title
        // or another key and can be sent back to removeTracks().
        struct Track {
            int position;
            const FakeSubsonicSong* song;
        };
        QList<Track> tracks;
        for (int i = 0; i < playlist->entries.size(); ++i) {
            // Entries whose song is not in the library are left out but still use up a position:
            // if the second of three is unknown, the tracks listed are 1 and 3. removeTracks()
            // counts the same raw entries, so the numbers agree.
            if (const FakeSubsonicSong* song = m_library.song(playlist->entries.at(i)))
                tracks.append({i + 1, song});
        }
        // Pointers are taken once `tracks` is complete, because appending to it could move its
        // elements.
        QList<const Track*> listed;
        for (const Track& track : tracks)
            listed << &track;
        const QString sort = param("_sort").value_or(QStringLiteral("id"));
        const auto songOrder = ndSongOrders().find(sort);
        if (sort != QStringLiteral("id") && songOrder == ndSongOrders().end())
            return ndBadRequest(QStringLiteral("invalid sort: ") + sort);
        // For tracks "id" means the position in the playlist, so it is handled here and not by the
        // song order of the same name, which compares song ids.
        sortItems(listed, [&](const Track& a, const Track& b) {
            if (sort == QStringLiteral("id"))
                return ndCompare(a.position, b.position);
            return songOrder->second(m_library, *a.song, *b.song);
        });
        return page(listed, [&](const Track& track, qsizetype) {
            return navidromeTrackJson(m_library, *track.song, track.position, playlistId);
        });
    }

    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // the is_object() checks in the callers turn it into a 400.
    Json bodyJson() const { return Json::parse(m_request.body.begin(), m_request.body.end(), nullptr, false); }

    FakeReply createPlaylist()
    {
        FakeSubsonicPlaylist created;
        // The counter lives on the server, so ids stay distinct across requests even after a
        // playlist is deleted. A request refused further down has already used up its number.
        created.id = QStringLiteral("pl-%1").arg(m_server.m_nextPlaylistNumber++);
        created.owner = m_user;
        created.created = ndNativeNow().toUTC();
        created.changed = created.created;
        // A JSON body creates an empty playlist from its fields, and "name" must be present.
        // Without "comment" or "public" the playlist has no comment and is private.
        if (m_request.header("content-type") == "application/json") {
            const Json body = bodyJson();
            if (!body.is_object() || !body.contains("name"))
                return ndBadRequest(QStringLiteral("name is required"));
            created.name = QString::fromStdString(body["name"].get<std::string>());
            created.comment = QString::fromStdString(body.value("comment", std::string()));
            created.isPublic = body.value("public", false);
        } else {
            // Any other type is an M3U upload: "#PLAYLIST:" names it, the other lines are song ids or paths.
            created.name = QStringLiteral("Imported playlist");
            for (const QString& line : QString::fromUtf8(m_request.body).split(u'\n', Qt::SkipEmptyParts)) {
                // Trimming also drops the carriage return that a file with Windows line ends
                // leaves on each line.
                const QString text = line.trimmed();
                // The tag is 10 characters long, so "#PLAYLIST:Evening" names the playlist
                // "Evening". Other lines starting with "#" are ignored, and lines for which the
                // library finds no song are skipped without an error.
                if (text.startsWith(QStringLiteral("#PLAYLIST:")))
                    created.name = text.mid(10);
                else if (!text.startsWith(u'#') && m_library.song(text))
                    created.entries << text;
            }
        }
        m_library.playlists.append(created);
        // Each playlist edit raises the revision, so the next song listing is sorted again instead
        // of taken from the cache.
        ++m_server.m_revision;
        return FakeMusicServer::jsonReply(Json{{"id", created.id.toStdString()}});
    }

    FakeReply updatePlaylist(const QString& id)
    {
        // A field that is absent stays as it is, while one that is present with the wrong type is
        // reset: {"comment": null} clears the comment and leaves the name alone.
        FakeSubsonicPlaylist* playlist = m_library.playlist(id);
        if (!playlist)
            return ndNotFound();
        const Json body = bodyJson();
        if (!body.is_object())
            return ndBadRequest(QStringLiteral("invalid body"));
        // Exactly the fields the body names.
        if (body.contains("name"))
            playlist->name = body["name"].is_string() ? QString::fromStdString(body["name"].get<std::string>()) : QString();
        if (body.contains("comment"))
            playlist->comment =
                body["comment"].is_string() ? QString::fromStdString(body["comment"].get<std::string>()) : QString();
        // Anything but a JSON true makes the playlist private, and the type check keeps
        // get<bool>() from throwing.
        if (body.contains("public"))
            playlist->isPublic = body["public"].is_boolean() && body["public"].get<bool>();
        playlist->changed = ndNativeNow().toUTC();
        ++m_server.m_revision;
        return FakeMusicServer::jsonReply(Json{{"id", id.toStdString()}});
    }

    FakeReply deletePlaylist(const QString& id)
    {
        // removeIf() returns how many it removed; 0 means an unknown id, answered with 404 and no
        // new revision.
        if (m_library.playlists.removeIf([&](const FakeSubsonicPlaylist& p) { return p.id == id; }) == 0)
            return ndNotFound();
        ++m_server.m_revision;
        return FakeMusicServer::jsonReply(Json{{"id", id.toStdString()}});
    }

    FakeReply addTracks(const QString& id)
    {
        FakeSubsonicPlaylist* playlist = m_library.playlist(id);
        if (!playlist)
            return ndNotFound();
        const Json body = bodyJson();
        if (!body.is_object() || !body.contains("ids") || !body["ids"].is_array())
            return ndBadRequest(QStringLiteral("ids are required"));
        int added = 0;
        // Ids the library does not know are skipped, and a repeated id is appended again. If "s1"
        // exists and "x" does not, ["s1", "x", "s1"] adds two entries and answers 2.
        for (const Json& songId : body["ids"]) {
            const QString text = QString::fromStdString(songId.get<std::string>());
            if (m_library.song(text)) {
                playlist->entries << text;
                ++added;
            }
        }
        playlist->changed = ndNativeNow().toUTC();
        ++m_server.m_revision;
        return FakeMusicServer::jsonReply(Json{{"added", added}});
    }

    // Removes the tracks at the positions given; the rest are renumbered 1..n.
    FakeReply removeTracks(const QString& id)
    {
        FakeSubsonicPlaylist* playlist = m_library.playlist(id);
        if (!playlist)
            return ndNotFound();
        // The query repeats "id" for each track, as in "id=2&id=4". Text that is not a number
        // becomes 0, which the range check below drops.
        QList<int> positions;
        for (const QString& text : m_params.allQueryItemValues(QStringLiteral("id")))
            positions << text.toInt();
        // Working from the highest position down keeps the lower ones valid: removing 2 and 4 from
        // a, b, c, d takes d, then b. Going upwards, the old fourth track would already have moved
        // to position 3.
        std::sort(positions.begin(), positions.end(), std::greater<>());
        // unique() relies on the sorting above. Without it, a position given twice would also
        // remove the track that moved into its place.
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        Json removed = Json::array();
        for (int position : positions) {
            if (position >= 1 && position <= playlist->entries.size()) {
                playlist->entries.removeAt(position - 1);
                // Reports the positions really removed, highest first and as strings; those out of
                // range are missing from the answer.
                removed.push_back(QString::number(position).toStdString());
            }
        }
        playlist->changed = ndNativeNow().toUTC();
        ++m_server.m_revision;
        return FakeMusicServer::jsonReply(Json{{"ids", removed}});
    }

    // Used for state that must outlast the request: the revision, the song list cache, the radio
    // stations and the next playlist number.
    FakeNavidromeServer& m_server;
    FakeSubsonicLibrary& m_library;
    const RecordedRequest& m_request;
    const QUrlQuery& m_params;
    // The caller's name, stored as the owner of playlists created by this request.
    QString m_user;
};

// The handler object is a temporary that lives until the reply has been returned by value, so the
// references it holds stay valid throughout.
FakeReply FakeNavidromeServer::answerNative(const RecordedRequest& request, const Caller& caller)
{
    return FakeNavidromeNative(*this, request, caller.username).answer();
}

} // namespace vantelo::test
