// The library APIs of the Audio Station fake: songs, albums, artists,
// genres, folders, search, playlists, streams, covers and lyrics.
#include "fakes/FakeAudioStationServer.h"
#include "FakePicture.h"
#include "fakes/JsonText.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace vantelo::test {

namespace {

using StationJson = nlohmann::ordered_json;

// A missing parameter reads as an empty string, the same as one sent empty. Where that difference
// matters, ask stationHasParam().
QString stationParam(const RecordedRequest& request, const char* name)
{
    return request.params().queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

bool stationHasParam(const RecordedRequest& request, const char* name)
{
    return request.params().hasQueryItem(QLatin1String(name));
}

// The window [offset, offset+limit) of `count` items; no limit: to the end.
std::pair<qsizetype, qsizetype> stationWindow(const RecordedRequest& request, qsizetype count)
{
    // A missing or unreadable offset counts as 0. With 10 items, offset 8 and limit 5 give [8,
    // 10), and offset 12 gives the empty window [10, 10). A limit that is present but zero,
    // negative or unreadable also gives an empty window, so callers can loop from first to second
    // without further checks.
    const qsizetype offset = std::clamp<qsizetype>(stationParam(request, "offset").toLongLong(), 0, count);
    qsizetype end = count;
    if (stationHasParam(request, "limit"))
        end = std::clamp<qsizetype>(offset + stationParam(request, "limit").toLongLong(), offset, count);
    return {offset, end};
}

// Joins the items unchanged, so each must already be complete JSON text. No items give "[]".
QByteArray stationList(const QList<QByteArray>& items)
{
    QByteArray list = "[";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            list += ',';
        list += items.at(i);
    }
    return list + ']';
}

// An empty part matches all texts, which lets callers pass an absent filter straight through.
bool stationContains(const QString& text, const QString& part)
{
    return part.isEmpty() || text.contains(part, Qt::CaseInsensitive);
}

QByteArray stationRating(int rating) { return JsonObjectText().number("rating", rating).done(); }

} // namespace

// Builds the three inner objects first, because raw() takes finished JSON text, and then nests
// them under "additional". A song whose album or artist is not in the library is still written,
// with empty names in the tags and in the path.
QByteArray FakeAudioStationServer::songJson(const FakeSubsonicSong& song) const
{
    const FakeSubsonicAlbum* album = m_library.album(song.albumId);
    const FakeSubsonicArtist* artist = m_library.artistOfSong(song);
    const QString albumName = album ? album->name : QString();
    const QString artistName = artist ? artist->name : QString();
    JsonObjectText tag;
    tag.text("album", albumName).text("album_artist", artistName).text("artist", artistName);
    tag.number("disc", song.discNumber).text("genre", album ? album->genre : QString()).number("track", song.track);
    // Left out when unknown, rather than sent as 0.
    if (album && album->year)
        tag.number("year", *album->year);
    JsonObjectText audio;
    // The library's value is multiplied by 1000, so 320 is sent as 320000.
    audio.number("bitrate", qint64(song.bitRate) * 1000).number("channel", 2).text("codec", song.suffix);
    audio.text("container", song.suffix).number("duration", song.duration);
    // A song without audio bytes reports a size of 1000 instead of 0.
    audio.number("filesize", song.audio.isEmpty() ? 1000 : song.audio.size()).number("frequency", 44100);
    JsonObjectText additional;
    additional.raw("song_tag", tag.done()).raw("song_audio", audio.done()).raw("song_rating", stationRating(song.userRating));
    return JsonObjectText()
        .text("id", song.id)
        .text("title", song.title)
        .text("type", QStringLiteral("file"))
        .text("path", QStringLiteral("/music/") + artistName + u'/' + albumName + u'/' + song.id + u'.' + song.suffix)
        .raw("additional", additional.done())
        .done();
}

// Filters and sorts the songs for a request and keeps the last result, so that paging through a
// long list does not repeat the work for each page. The returned pointers lead into
// m_library.songs and are valid only while that list is not changed.
QList<const FakeSubsonicSong*> FakeAudioStationServer::songsMatching(const RecordedRequest& request)
{
    // The window and the session id do not affect which songs match, so they are cut from the key.
    // "genre=Rock&offset=0&limit=50" and "genre=Rock&offset=50&limit=50" both become
    // "genre=Rock&&" and share one list. A new parameter that differs from page to page would have
    // to be cut here too.
    const QString key = request.params().toString(QUrl::FullyDecoded).remove(QRegularExpression("(offset|limit|_sid)=[^&]*"));
    // The revision catches changes made through the API calls below, and the song count catches
    // songs added to or removed from the library directly. Either one forces a rebuild, which also
    // replaces pointers that may no longer be valid.
    if (m_songCache.key == key && m_songCache.revision == m_revision && m_songCache.songCount == m_library.songs.size())
        return m_songCache.list;
    // Lookups through the const library use its index; the others search the lists.
    const FakeSubsonicLibrary& library = m_library;
    const QString album = stationParam(request, "album");
    const QString albumArtist = stationParam(request, "album_artist");
    const QString genre = stationParam(request, "genre");
    const QString filter = stationParam(request, "filter");
    // Without the parameter this is 0, so unrated songs pass.
    const int minimumRating = stationParam(request, "rating_filter").toInt();
    QList<const FakeSubsonicSong*> matching;
    for (const FakeSubsonicSong& song : library.songs) {
        const FakeSubsonicAlbum* songAlbum = library.album(song.albumId);
        const FakeSubsonicArtist* artist = library.artistOfSong(song);
        // Names are compared whole and with case, unlike the title filter below. A song with no
        // known album fails an album filter but passes when none is given.
        if (!album.isEmpty() && (!songAlbum || songAlbum->name != album))
            continue;
        if (!albumArtist.isEmpty() && (!artist || artist->name != albumArtist))
            continue;
        if (!genre.isEmpty() && (!songAlbum || songAlbum->genre != genre))
            continue;
        if (!stationContains(song.title, filter) || song.userRating < minimumRating)
            continue;
        matching << &song;
    }
    const QString sortBy = stationParam(request, "sort_by");
    const bool descending = stationParam(request, "sort_direction") == QStringLiteral("DESC");
    auto albumOf = [&library](const FakeSubsonicSong* song) {
        const FakeSubsonicAlbum* album = library.album(song->albumId);
        return album ? album->name : QString();
    };
    // Stays empty for a missing or unknown sort_by, and the songs then keep the library's order.
    std::function<bool(const FakeSubsonicSong*, const FakeSubsonicSong*)> less;
    if (sortBy == QStringLiteral("title"))
        less = [](auto a, auto b) { return a->title < b->title; };
    else if (sortBy == QStringLiteral("time"))
        less = [](auto a, auto b) { return a->created < b->created; };
    else if (sortBy == QStringLiteral("album"))
        less = [&](auto a, auto b) { return albumOf(a) < albumOf(b); };
    else if (sortBy == QStringLiteral("track"))
        less = [](auto a, auto b) { return a->track < b->track; };
    else if (sortBy == QStringLiteral("id"))
        less = [](auto a, auto b) { return a->id < b->id; };
    if (less) {
        // Descending order swaps the arguments instead of negating the result, since !less(a, b)
        // would be true for equal songs and break the ordering std::stable_sort requires. Songs
        // that compare equal keep the library's order in both directions.
        std::stable_sort(matching.begin(), matching.end(),
                         [&](auto a, auto b) { return descending ? less(b, a) : less(a, b); });
    }
    m_songCache = SongListCache{key, m_revision, m_library.songs.size(), matching};
    return matching;
}

// Handles setrating and getinfo by song id; other methods, a missing one included, get the
// filtered list.
FakeReply FakeAudioStationServer::songs(const RecordedRequest& request)
{
    const QString method = stationParam(request, "method");
    if (method == QStringLiteral("setrating")) {
        FakeSubsonicSong* song = m_library.song(stationParam(request, "id"));
        if (!song)
            return failure(404);
        song->userRating = stationParam(request, "rating").toInt();
        // Drops the cached song list, whose rating_filter result may have changed.
        ++m_revision;
        return success();
    }
    if (method == QStringLiteral("getinfo")) {
        const FakeSubsonicSong* song = m_library.song(stationParam(request, "id"));
        // An unknown id succeeds with an empty list here, whereas setrating answers it with a
        // failure.
        return success("{\"songs\":" + stationList(song ? QList<QByteArray>{songJson(*song)} : QList<QByteArray>{}) + '}');
    }
    const QList<const FakeSubsonicSong*> matching = songsMatching(request);
    const auto [from, to] = stationWindow(request, matching.size());
    QList<QByteArray> items;
    items.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        items << songJson(*matching.at(i));
    // `total` counts the matches before the window is cut, so a client can tell whether more pages
    // follow.
    return success(JsonObjectText().number("offset", from).raw("songs", stationList(items)).number("total", matching.size()).done());
}

// Matches, sorts and cuts the list anew for each request, without a cache as the songs have. JSON
// is written for the albums in the window only.
FakeReply FakeAudioStationServer::albums(const RecordedRequest& request)
{
    const FakeSubsonicLibrary& library = m_library;
    const QString artistName = stationParam(request, "artist");
    const QString filter = stationParam(request, "filter");
    const QString genre = stationParam(request, "genre");
    QList<const FakeSubsonicAlbum*> matching;
    for (const FakeSubsonicAlbum& album : library.albums) {
        const FakeSubsonicArtist* artist = library.artist(album.artistId);
        if (!artistName.isEmpty() && (!artist || artist->name != artistName))
            continue;
        // The name filter accepts part of a name in either case; the artist and genre must match
        // exactly.
        if (!stationContains(album.name, filter) || (!genre.isEmpty() && album.genre != genre))
            continue;
        matching << &album;
    }
    const QString sortBy = stationParam(request, "sort_by");
    const bool descending = stationParam(request, "sort_direction") == QStringLiteral("DESC");
    // "name" and "title" mean the same order here. Other values leave the library's order.
    if (sortBy == QStringLiteral("time") || sortBy == QStringLiteral("name") || sortBy == QStringLiteral("title")) {
        std::stable_sort(matching.begin(), matching.end(), [&](auto a, auto b) {
            const bool byTime = sortBy == QStringLiteral("time");
            // a and b are copies of the pointers, so swapping them reverses this one comparison
            // and leaves the list alone.
            if (descending)
                std::swap(a, b);
            return byTime ? a->created < b->created : a->name < b->name;
        });
    }
    const auto [from, to] = stationWindow(request, matching.size());
    QList<QByteArray> items;
    for (qsizetype i = from; i < to; ++i) {
        const FakeSubsonicAlbum& album = *matching.at(i);
        const FakeSubsonicArtist* artist = library.artist(album.artistId);
        JsonObjectText item;
        // The album's own user rating is sent as the average; nothing is computed from its songs.
        item.raw("additional", JsonObjectText().raw("avg_rating", stationRating(album.userRating)).done());
        item.text("album_artist", artist ? artist->name : QString()).text("display_artist", artist ? artist->name : QString());
        item.text("name", album.name);
        if (album.year)
            item.number("year", *album.year);
        items << item.done();
    }
    return success(JsonObjectText().raw("albums", stationList(items)).number("offset", from).number("total", matching.size()).done());
}

namespace {

QByteArray stationArtistJson(const FakeSubsonicArtist& artist)
{
    return JsonObjectText()
        .raw("additional", JsonObjectText().raw("avg_rating", stationRating(artist.userRating)).done())
        .text("name", artist.name)
        .done();
}

} // namespace

FakeReply FakeAudioStationServer::artists(const RecordedRequest& request)
{
    const QString filter = stationParam(request, "filter");
    const QString genre = stationParam(request, "genre");
    QList<const FakeSubsonicArtist*> matching;
    for (const FakeSubsonicArtist& artist : std::as_const(m_library).artists) {
        if (!stationContains(artist.name, filter))
            continue;
        if (!genre.isEmpty()) {
            // The genre is looked up on the artist's albums: one album of that genre is enough,
            // and an artist without albums never matches.
            const auto albums = m_library.albumsOfArtist(artist.id);
            if (std::none_of(albums.begin(), albums.end(), [&](auto album) { return album->genre == genre; }))
                continue;
        }
        matching << &artist;
    }
    const auto [from, to] = stationWindow(request, matching.size());
    QList<QByteArray> items;
    for (qsizetype i = from; i < to; ++i)
        items << stationArtistJson(*matching.at(i));
    return success(JsonObjectText().raw("artists", stationList(items)).number("offset", from).number("total", matching.size()).done());
}

// Collects the distinct genres of the albums, with case telling them apart, and sorts them so the
// reply does not depend on album order. The request's offset and limit are ignored: the reply
// holds the whole list.
FakeReply FakeAudioStationServer::genres(const RecordedRequest&)
{
    QStringList names;
    for (const FakeSubsonicAlbum& album : m_library.albums) {
        if (!album.genre.isEmpty() && !names.contains(album.genre))
            names << album.genre;
    }
    names.sort();
    QList<QByteArray> items;
    for (const QString& name : names)
        items << JsonObjectText().text("name", name).done();
    return success(JsonObjectText().raw("genres", stationList(items)).number("offset", 0).number("total", names.size()).done());
}

// Serves two levels: without an id the library's folders, with one the songs directly in that
// folder. An unknown id is no error and gives an empty list with a total of 0.
FakeReply FakeAudioStationServer::folders(const RecordedRequest& request)
{
    const QString id = stationParam(request, "id");
    QList<QByteArray> entries;
    if (id.isEmpty()) {
        for (const FakeSubsonicFolder& folder : m_library.folders) {
            entries << JsonObjectText()
                           .text("id", folder.id)
                           .boolean("is_personal", false)
                           .text("path", QStringLiteral("/music/") + folder.name)
                           .text("title", folder.name)
                           .text("type", QStringLiteral("folder"))
                           .done();
        }
    } else {
        for (const FakeSubsonicSong& song : m_library.songs) {
            if (song.folderId == id)
                entries << songJson(song);
        }
    }
    const auto [from, to] = stationWindow(request, entries.size());
    // All entries were written before the window is cut, so their number is the total.
    return success(JsonObjectText()
                       .text("id", id)
                       .raw("items", stationList(entries.mid(from, to - from)))
                       .number("offset", from)
                       .number("total", entries.size())
                       .done());
}

// Runs the same keyword over artists, albums and songs, and applies the request's window to each
// list on its own. With limit 2, and 5 artists, 1 album and no songs matching, the reply holds 2,
// 1 and 0 items with totals 5, 1 and 0. An empty keyword matches everything.
FakeReply FakeAudioStationServer::search(const RecordedRequest& request)
{
    const FakeSubsonicLibrary& library = m_library;
    const QString keyword = stationParam(request, "keyword");
    // Each list is matched whole for its total, and written for its window only.
    auto found = [&](const auto& items, auto matches, auto write) {
        // first() appears inside decltype only and is never called, so an empty list is fine.
        QList<const std::decay_t<decltype(items.first())>*> matching;
        for (const auto& item : items) {
            if (matches(item))
                matching << &item;
        }
        const auto [from, to] = stationWindow(request, matching.size());
        QList<QByteArray> written;
        for (qsizetype i = from; i < to; ++i)
            written << write(*matching.at(i));
        return std::pair{stationList(written), matching.size()};
    };
    const auto [artists, artistTotal] = found(
        library.artists, [&](const FakeSubsonicArtist& artist) { return stationContains(artist.name, keyword); },
        stationArtistJson);
    const auto [albums, albumTotal] = found(
        library.albums, [&](const FakeSubsonicAlbum& album) { return stationContains(album.name, keyword); },
        [&](const FakeSubsonicAlbum& album) {
            const FakeSubsonicArtist* artist = library.artist(album.artistId);
            return JsonObjectText()
                .text("album_artist", artist ? artist->name : QString())
                .text("display_artist", artist ? artist->name : QString())
                .text("name", album.name)
                .done();
        });
    const auto [songs, songTotal] = found(
        library.songs, [&](const FakeSubsonicSong& song) { return stationContains(song.title, keyword); },
        [this](const FakeSubsonicSong& song) { return songJson(song); });
    return success(JsonObjectText()
                       .raw("albums", albums)
                       .number("albumTotal", albumTotal)
                       .raw("artists", artists)
                       .number("artistTotal", artistTotal)
                       .raw("songs", songs)
                       .number("songTotal", songTotal)
                       .done());
}

// Takes "list" and "create" first because they need no existing playlist. The methods after them
// work on the one named by id, and an unknown id ends in a 404 failure before the method is looked
// at.
FakeReply FakeAudioStationServer::playlists(const RecordedRequest& request)
{
    const QString method = stationParam(request, "method");
    const QString id = stationParam(request, "id");
    auto playlistJson = [&](const FakeSubsonicPlaylist& playlist, const QByteArray& additional) {
        JsonObjectText item;
        if (!additional.isEmpty())
            item.raw("additional", additional);
        return item.text("id", playlist.id)
            .text("library", QStringLiteral("personal"))
            .text("name", playlist.name)
            .text("path", QStringLiteral("/playlists/") + playlist.name)
            .text("type", QStringLiteral("normal"))
            .done();
    };
    if (method == QStringLiteral("list")) {
        QList<QByteArray> items;
        for (const FakeSubsonicPlaylist& playlist : m_library.playlists)
            items << playlistJson(playlist, {});
        const auto [from, to] = stationWindow(request, items.size());
        return success(JsonObjectText()
                           .number("offset", from)
                           .raw("playlists", stationList(items.mid(from, to - from)))
                           .number("total", items.size())
                           .done());
    }
    if (method == QStringLiteral("create")) {
        const QString name = stationParam(request, "name");
        // The id is derived from the name, so a test can predict it: "Mix" gives
        // "playlist_personal_normal/Mix".
        FakeSubsonicPlaylist& created =
            m_library.addPlaylist(QStringLiteral("playlist_personal_normal/") + name, name, {});
        ++m_revision;
        return success(JsonObjectText().text("id", created.id).done());
    }
    FakeSubsonicPlaylist* playlist = m_library.playlist(id);
    if (!playlist)
        return failure(404);
    if (method == QStringLiteral("getinfo")) {
        // The window runs over the stored entries, not over the songs found. An entry whose song
        // is not in the library is skipped, so a page can be shorter than its limit while
        // songs_total still counts that entry.
        const auto [from, to] = stationWindow(request, playlist->entries.size());
        QList<QByteArray> songs;
        for (qsizetype i = from; i < to; ++i) {
            if (const FakeSubsonicSong* song = m_library.song(playlist->entries.at(i)))
                songs << songJson(*song);
        }
        const QByteArray additional = JsonObjectText()
                                          .raw("songs", stationList(songs))
                                          .number("songs_offset", from)
                                          .number("songs_total", playlist->entries.size())
                                          .done();
        return success("{\"playlists\":[" + playlistJson(*playlist, additional) + "]}");
    }
    // Raised for all methods that get this far, even one refused at the end; the cost is one
    // rebuild of the cached song list.
    ++m_revision;
    if (method == QStringLiteral("updatesongs")) {
        QStringList songs = stationParam(request, "songs").split(u',', Qt::SkipEmptyParts);
        const qsizetype offset = stationParam(request, "offset").toLongLong();
        // A negative offset appends. Otherwise `limit` entries from the offset on are replaced by
        // the given songs: a,b,c,d with offset 1, limit 2 and songs "x" becomes a,x,d. A limit of
        // 0 or none inserts without removing, and an empty song list only removes. An offset past
        // the end is moved back to the end.
        if (offset < 0) {
            playlist->entries += songs;
        } else {
            const qsizetype from = std::min<qsizetype>(offset, playlist->entries.size());
            const qsizetype count =
                std::clamp<qsizetype>(stationParam(request, "limit").toLongLong(), 0, playlist->entries.size() - from);
            playlist->entries.remove(from, count);
            // Each song goes one place further on, which keeps the order of the request.
            for (qsizetype i = 0; i < songs.size(); ++i)
                playlist->entries.insert(from + i, songs.at(i));
        }
        return success();
    }
    if (method == QStringLiteral("rename")) {
        // The id stays as it was, so after a rename it no longer reflects the name.
        playlist->name = stationParam(request, "new_name");
        return success();
    }
    if (method == QStringLiteral("delete")) {
        // Compares with the local id, not with playlist->id, because `playlist` points into the
        // list being changed and must not be used from here on.
        m_library.playlists.removeIf([&](const FakeSubsonicPlaylist& p) { return p.id == id; });
        return success();
    }
    return failure(103);
}

FakeReply FakeAudioStationServer::stream(const RecordedRequest& request)
{
    const FakeSubsonicSong* song = m_library.song(stationParam(request, "id"));
    if (!song)
        return failure(404);
    const bool transcoded = stationParam(request, "method") == QStringLiteral("transcode");
    // Transcoding changes the declared content type only; the bytes are the same, and the song's
    // suffix plays no part.
    return FakeReply::bytes(song->audio, transcoded ? "audio/mpeg" : "audio/flac");
}

FakeReply FakeAudioStationServer::cover(const RecordedRequest&)
{
    // The request is not looked at, so all covers are the same picture.
    return FakeReply::bytes(fakePicture("jpg", QStringLiteral("cover")), "image/jpeg");
}

FakeReply FakeAudioStationServer::lyrics(const RecordedRequest& request)
{
    const FakeSubsonicSong* song = m_library.song(stationParam(request, "id"));
    // An unknown song gets the same successful, empty answer as a song without lyrics.
    return success(JsonObjectText().text("lyrics", song ? song->lyrics : QString()).done());
}

FakeReply FakeAudioStationServer::lyricsSearch(const RecordedRequest& request)
{
    const QString title = stationParam(request, "title");
    QList<QByteArray> found;
    for (const FakeSubsonicSong& song : m_library.songs) {
        // Songs without lyrics never appear. With an empty title, all the others do.
        if (song.lyrics.isEmpty() || !stationContains(song.title, title))
            continue;
        const FakeSubsonicArtist* artist = m_library.artistOfSong(song);
        // The whole lyrics travel in the search result, so no second request is needed to read
        // them.
        found << JsonObjectText()
                     .raw("additional", JsonObjectText().text("full_lyrics", song.lyrics).done())
                     .text("artist", artist ? artist->name : QString())
                     .text("id", QStringLiteral("lyrics-") + song.id)
                     .text("plugin", QStringLiteral("fake"))
                     .text("title", song.title)
                     .done();
    }
    return success(JsonObjectText().raw("lyrics", stationList(found)).done());
}

} // namespace vantelo::test
