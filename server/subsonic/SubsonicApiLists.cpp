/*
 * Serves the client's list, search and detail queries: a method picks a Subsonic call and its
 * parameters, awaits the reply, has a reader turn the payload into records and wraps lists in a
 * page. Some replies, such as search results and album lists, are read through readOffMainThread,
 * others in place. A page whose total is nullopt leaves the total unknown, while wholeList counts
 * the items received. fetchSongs branches to the song sources and shares searchLibrary with
 * fetchSearch. The one member written here is m_libraryQueryQuoted, which remembers that the
 * server refused an empty search.
 */
#include "server/subsonic/SubsonicApi.h"

#include "core/async/OffMainThread.h"
#include "core/logging/Log.h"
#include "server/http/HttpError.h"
#include "server/readers/SubsonicReaders.h"
#include "server/records/ServerConfig.h"
#include "server/subsonic/SubsonicGenreReader.h"
#include "server/subsonic/SubsonicMethodErrors.h"

namespace vantelo {

namespace {

// Real servers answer at most this many albums per album-list request.
constexpr int kAlbumListLimit = 500;
// The counts of a search that asks for everything.
constexpr int kSearchEverything = 500;
// Top songs: how many per page of the artist's song list.
constexpr int kTopSongsPageSize = 4000;
// Sent as "count" by fetchSimilarSongs, whatever count its caller passes.
constexpr int kSimilarSongsCount = 20;

// A search for two double quote characters, which listWholeLibrary sends once the server has
// refused an empty query.
const QString kQuotesQuery = QStringLiteral("\"\"");

QString number(qint64 value) { return QString::number(value); }

// The number of `elementName` children, read or not: what the server sent.
qsizetype childCount(XmlNode container, const char* elementName)
{
    // Counting by element name, without reading the records, lets fetchAlbums advance by what was
    // sent even when some albums can't be read.
    const auto children = container.children(elementName);
    return std::distance(children.begin(), children.end());
}

// Leave `total` empty when the reply doesn't tell how many items exist beyond this page.
template<typename T>
PagedResult<T> page(QList<T> items, std::optional<qint64> total, int pageNumber, int pageSize)
{
    return PagedResult<T>{std::move(items), total, pageNumber, pageSize};
}

template<typename T>
PagedResult<T> wholeList(QList<T> items, int pageNumber, int pageSize)
{
    // The size has to be taken before the list is moved into page(), as a moved-from list no
    // longer tells its length.
    const qint64 total = items.size();
    return page(std::move(items), total, pageNumber, pageSize);
}

// The items `read` finds in a reply, read on a worker (library pages hold
// thousands); the unreadable ones are logged back on the caller's thread.
template<typename Read>
QCoro::Task<decltype(std::declval<Read&>()().items)> readOffMainThread(Read read)
{
    // `read` must own what it uses, because it runs while the caller is suspended. The callers
    // here capture the reply by value, and that copy shares ownership of the document whose nodes
    // are read.
    auto reading = offMainThread(std::move(read));
    auto found = co_await std::move(reading);
    co_return readableItems(std::move(found));
}

} // namespace

// ---- songs

QCoro::Task<PagedResult<Song>> SubsonicApi::fetchSongs(SongsQuery query)
{
    // The first filter that is set wins and the later ones are ignored: a query with both a genre
    // and a keyword lists the genre and drops the keyword. An unfiltered query falls through to
    // the whole library.
    if (query.genreId)
        co_return co_await songsByGenre(*query.genreId, query.page, query.pageSize);
    if (query.albumId)
        co_return co_await fetchAlbumSongs(*query.albumId, query.pageSize, query.page);
    if (query.random) {
        // Random songs have no offset, so the page size becomes the request's size and the result
        // is reported as page 1 whatever page was asked for.
        const SubsonicReply reply =
            co_await call(QStringLiteral("getRandomSongs"), parameter(QStringLiteral("size"), number(query.pageSize)));
        co_return wholeList(readableItems(readSubsonicSongs(reply.payload(), config().id())), 1, query.pageSize);
    }
    if (query.favoritesOnly) {
        // Favorites arrive in one unpaged reply. The result is therefore page 1 with a page size
        // of 0, and the query's own paging is not used.
        const SubsonicReply reply = co_await call(QStringLiteral("getStarred"));
        co_return wholeList(readableItems(readSubsonicSongs(reply.payload(), config().id())), 1, 0);
    }
    if (query.artistId)
        co_return co_await artistTopSongs(*query.artistId, query.page);
    // An empty keyword counts as no keyword and goes on to the whole library.
    if (query.keyword && !query.keyword->isEmpty()) {
        // Asking for 0 artists and 0 albums limits the search to songs. The offset counts songs,
        // not pages: page 3 with 50 songs per page starts at (3 - 1) * 50 = 100.
        SearchResult found =
            co_await searchLibrary(*query.keyword, 0, 0, query.pageSize, (query.page - 1) * query.pageSize);
        co_return page(std::move(found.songs), std::nullopt, query.page, query.pageSize);
    }
    co_return co_await listWholeLibrary(query.page, query.pageSize);
}

// Lists songs through a search that matches everything. It tries the empty query first and falls
// back to the quoted one after a refusal, with the same page size and offset, so the caller gets
// the page it asked for either way.
QCoro::Task<PagedResult<Song>> SubsonicApi::listWholeLibrary(int pageNumber, int pageSize)
{
    // Page numbers start at 1, so page 1 gives offset 0.
    const int offset = (pageNumber - 1) * pageSize;
    if (!m_libraryQueryQuoted) {
        // Current servers list everything for an empty query; a few refuse it.
        std::optional<HttpError> refusal;
        // The handler only records the refusal, because C++ does not allow co_await inside a catch
        // block. The second search has to run after it.
        try {
            SearchResult found = co_await searchLibrary(QString(), 0, 0, pageSize, offset);
            co_return page(std::move(found.songs), std::nullopt, pageNumber, pageSize);
        } catch (const HttpError& error) {
            // Errors that don't look like a refused parameter are passed on, so a failed
            // connection, for example, doesn't switch this client to the quoted query.
            if (!refusesParameters(error))
                throw;
            refusal = error;
        }
        logInfo(QStringLiteral("服务器不接受空的搜索词，改用两个双引号列出全部歌曲: %1").arg(refusal->message()));
        // Set before the second search is awaited, so later calls go straight to the quoted query
        // even if that search fails.
        m_libraryQueryQuoted = true;
    }
    SearchResult found = co_await searchLibrary(kQuotesQuery, 0, 0, pageSize, offset);
    co_return page(std::move(found.songs), std::nullopt, pageNumber, pageSize);
}

QCoro::Task<PagedResult<Song>> SubsonicApi::songsByGenre(QString genre, int pageNumber, int count)
{
    // The offset is in songs: page 3 with a count of 50 starts at 100.
    const QueryItems parameters = {{QStringLiteral("genre"), genre},
                                   {QStringLiteral("count"), number(count)},
                                   {QStringLiteral("offset"), number((pageNumber - 1) * count)}};
    const SubsonicReply reply = co_await call(QStringLiteral("getSongsByGenre"), parameters);
    co_return wholeList(readableItems(readSubsonicSongs(reply.payload(), config().id())), pageNumber, count);
}

// Needs two requests, since getTopSongs is asked by artist name while the caller has an id:
// getArtist supplies the name first.
QCoro::Task<PagedResult<Song>> SubsonicApi::artistTopSongs(QString artistId, int pageNumber)
{
    const SubsonicReply artistReply = co_await call(QStringLiteral("getArtist"), idParameter(artistId));
    // Without an artist there is no name to ask for, so the second request is skipped and an empty
    // page is returned.
    if (!artistReply.hasPayload())
        co_return page(QList<Song>(), std::nullopt, pageNumber, 0);
    const Artist artist = subsonicArtistFromElement(artistReply.payload(), config().id());
    // This request carries no offset, so the count spans the pages up to the requested one: page 2
    // asks for 2 * 4000 = 8000 songs.
    const QueryItems parameters = {{QStringLiteral("artist"), artist.name},
                                   {QStringLiteral("count"), number(pageNumber * kTopSongsPageSize)}};
    // An empty optional leaves the song list empty and the result is a page with a total of 0, not
    // an error.
    const auto reply = co_await callOptional(QStringLiteral("getTopSongs"), parameters);
    QList<Song> songs;
    if (reply)
        songs = readableItems(readSubsonicSongs(reply->payload(), config().id()));
    co_return wholeList(std::move(songs), pageNumber, kTopSongsPageSize);
}

// Takes the page size before the page number, the reverse of songsByGenre and listWholeLibrary;
// both are ints, so the compiler won't notice a swap. The request has no paging: the readable
// songs of the whole album come back, and the two numbers are just copied into the result.
QCoro::Task<PagedResult<Song>> SubsonicApi::fetchAlbumSongs(QString albumId, int pageSize, int pageNumber)
{
    const SubsonicReply reply = co_await call(QStringLiteral("getAlbum"), idParameter(albumId));
    // The server id is copied into the closure before the work is handed over, so the worker
    // doesn't call config(). The captured reply keeps the XML tree alive until the reading ends.
    QCoro::Task<QList<Song>> reading =
        readOffMainThread([reply, serverId = config().id()] { return readSubsonicSongs(reply.payload(), serverId); });
    QList<Song> songs = co_await guarded(std::move(reading));
    co_return wholeList(std::move(songs), pageNumber, pageSize);
}

QCoro::Task<std::optional<Song>> SubsonicApi::fetchSong(QString songId)
{
    const SubsonicReply reply = co_await call(QStringLiteral("getSong"), idParameter(songId));
    // The node points into the document that `reply` owns, so `reply` has to outlive its use.
    const XmlNode payload = reply.payload();
    // payload() returns the first element whatever it is called, so the name is checked before it
    // is read as a song. The string_view makes this a comparison of text rather than of pointers.
    if (!payload || std::string_view(payload.name()) != "song")
        co_return std::nullopt;
    co_return subsonicSongFromElement(payload, config().id());
}

// The unnamed count is ignored in favor of kSimilarSongsCount. An empty optional from the call
// gives an empty list.
QCoro::Task<QList<Song>> SubsonicApi::fetchSimilarSongs(QString songId, int)
{
    const QueryItems parameters = {{QStringLiteral("id"), songId},
                                   {QStringLiteral("count"), number(kSimilarSongsCount)}};
    const auto reply = co_await callOptional(QStringLiteral("getSimilarSongs"), parameters);
    if (!reply)
        co_return QList<Song>();
    co_return readableItems(readSubsonicSongs(reply->payload(), config().id()));
}

// Returns either one entry or none. The entry repeats the title, first artist and id of the
// requested song; only the text comes from the reply.
QCoro::Task<QList<LyricsInfo>> SubsonicApi::fetchLyrics(Song song)
{
    // value(0) gives an empty string for a song without artists, where first() or at(0) would need
    // a non-empty list.
    const QString artist = song.artists.value(0);
    const QueryItems parameters = {
        {QStringLiteral("artist"), artist}, {QStringLiteral("title"), song.title}, {QStringLiteral("id"), song.id}};
    const auto reply = co_await callOptional(QStringLiteral("getLyrics"), parameters);
    // No match may come as no lyrics element at all, or as an empty one.
    if (!reply || !reply->hasPayload())
        co_return QList<LyricsInfo>();
    const QString text = elementText(reply->payload());
    // Text of nothing but whitespace counts as no lyrics. Trimming serves the test alone; the text
    // returned keeps its line breaks and spacing.
    if (text.trimmed().isEmpty())
        co_return QList<LyricsInfo>();
    co_return QList<LyricsInfo>{{song.title, artist, song.id, QStringLiteral("Subsonic API"), text}};
}

// ---- search

QCoro::Task<SearchResult> SubsonicApi::fetchSearch(SearchQuery query)
{
    // With `everything` set, the query's own counts are replaced by 500 of each kind, while its
    // song offset still applies.
    if (query.everything)
        co_return co_await searchLibrary(query.keyword, kSearchEverything, kSearchEverything, kSearchEverything,
                                         query.songOffset);
    co_return co_await searchLibrary(query.keyword, query.artistCount, query.albumCount, query.songCount,
                                     query.songOffset);
}

// Runs one search3 request and reads its three kinds of result from the same reply. Both the
// keyword search and the whole-library listing end up here.
QCoro::Task<SearchResult> SubsonicApi::searchLibrary(QString query, int artistCount, int albumCount, int songCount,
                                                     int songOffset)
{
    // Songs alone can be paged: the artist and album offsets stay 0, so a caller stepping through
    // songs would get the same artists and albums each time unless it sets their counts to 0, as
    // the song lists do.
    const QueryItems parameters = {{QStringLiteral("query"), query},
                                   {QStringLiteral("artistCount"), number(artistCount)},
                                   {QStringLiteral("albumCount"), number(albumCount)},
                                   {QStringLiteral("songCount"), number(songCount)},
                                   {QStringLiteral("artistOffset"), QStringLiteral("0")},
                                   {QStringLiteral("albumOffset"), QStringLiteral("0")},
                                   {QStringLiteral("songOffset"), number(songOffset)}};
    const SubsonicReply reply = co_await call(QStringLiteral("search3"), parameters);
    const QString serverId = config().id();
    // The three readings are created before the first is awaited. A QCoro task starts running at
    // once, so they need not wait for one another to begin. Each closure holds its own copy of the
    // reply, and the copies share one document.
    QCoro::Task<QList<Artist>> artistsReading =
        readOffMainThread([reply, serverId] { return readSubsonicArtists(reply.payload(), serverId); });
    QCoro::Task<QList<Album>> albumsReading =
        readOffMainThread([reply, serverId] { return readSubsonicAlbums(reply.payload(), serverId); });
    QCoro::Task<QList<Song>> songsReading =
        readOffMainThread([reply, serverId] { return readSubsonicSongs(reply.payload(), serverId); });
    SearchResult result;
    // The results are collected in a fixed order, whichever reading finishes first. An exception
    // from one of them leaves the method without a partial result.
    result.artists = co_await guarded(std::move(artistsReading));
    result.albums = co_await guarded(std::move(albumsReading));
    result.songs = co_await guarded(std::move(songsReading));
    co_return result;
}

// ---- albums

QCoro::Task<PagedResult<Album>> SubsonicApi::fetchAlbums(AlbumsQuery query)
{
    // An artist's albums come whole with getArtist, so genre, sorts and paging are ignored and the
    // result is page 1, as large as the list itself.
    if (query.artistId) {
        const SubsonicReply reply = co_await call(QStringLiteral("getArtist"), idParameter(*query.artistId));
        QList<Album> albums = readableItems(readSubsonicAlbums(reply.payload(), config().id()));
        // Taken before the move, for the same reason as in wholeList.
        const int count = int(albums.size());
        co_return wholeList(std::move(albums), 1, count);
    }
    // Just the first criterion is used, and of it only the sort field reaches the request. Without
    // any sorts the list is by recentAdd.
    const SortCriterion first = query.sorts.isEmpty() ? SortCriterion{Sort::recentAdd, true} : query.sorts.first();
    // A genre's albums come from the album list of that genre (in the server's order).
    QueryItems listing = {{QStringLiteral("type"), sortKeyFor(first.sort, MusicServerType::subsonic)}};
    if (query.genreId)
        listing = {{QStringLiteral("type"), QStringLiteral("byGenre")}, {QStringLiteral("genre"), *query.genreId}};

    // A page larger than the servers' limit is fetched in several requests,
    // so every page starts where the previous one ended.
    QList<Album> albums;
    // Page 2 of 1200 albums starts at offset 1200 and asks for 500, 500 and 200 albums at offsets
    // 1200, 1700 and 2200.
    int offset = (query.page - 1) * query.pageSize;
    int remaining = query.pageSize;
    do {
        const int size = std::min(remaining, kAlbumListLimit);
        QueryItems parameters = listing;
        parameters += QueryItems{{QStringLiteral("size"), number(size)}, {QStringLiteral("offset"), number(offset)}};
        const SubsonicReply reply = co_await call(QStringLiteral("getAlbumList2"), parameters);
        // Offset and remainder move by the elements sent, not by the albums read. If 3 of 500
        // can't be read, the next request still starts 500 further on; counting the 497 would
        // fetch 3 albums twice.
        const int sent = int(childCount(reply.payload(), "album"));
        QCoro::Task<QList<Album>> reading = readOffMainThread(
            [reply, serverId = config().id()] { return readSubsonicAlbums(reply.payload(), serverId); });
        albums += co_await guarded(std::move(reading));
        offset += sent;
        remaining -= sent;
        // Fewer albums than asked for means the list has ended. This also stops the loop on an
        // empty reply, where the offset would not move and the same request would repeat.
        if (sent < size)
            break;
    } while (remaining > 0);
    co_return page(std::move(albums), std::nullopt, query.page, query.pageSize);
}

QCoro::Task<std::optional<Album>> SubsonicApi::fetchAlbum(QString albumId)
{
    const SubsonicReply reply = co_await call(QStringLiteral("getAlbum"), idParameter(albumId));
    // Checks only that there is a payload, not its element name as fetchSong does.
    if (!reply.hasPayload())
        co_return std::nullopt;
    co_return subsonicAlbumFromElement(reply.payload(), config().id());
}

// ---- artists

QCoro::Task<PagedResult<Artist>> SubsonicApi::fetchArtists(ArtistsQuery query)
{
    // Artists can't be filtered by genre here, so the answer is an empty page without a request.
    if (query.genreId)
        co_return page(QList<Artist>(), std::nullopt, query.page, query.pageSize);
    // A server that reports the type "musicTag" is asked for getIndexes instead. When the server
    // info is not known yet, getArtists is used.
    const bool folderIndex = config().info && config().info->type == QStringLiteral("musicTag");
    const QString method = folderIndex ? QStringLiteral("getIndexes") : QStringLiteral("getArtists");
    const SubsonicReply reply = co_await call(method);
    // Artists come grouped in "index" elements, which are flattened in document order. Failures
    // are merged along with the items, so that readOffMainThread can report the unreadable artists
    // of all groups after the worker is done.
    QCoro::Task<QList<Artist>> reading = readOffMainThread([reply, serverId = config().id()] {
        ItemsRead<Artist> artists;
        for (XmlNode index : reply.payload().children("index")) {
            ItemsRead<Artist> inIndex = readSubsonicArtists(index, serverId);
            artists.items += std::move(inIndex.items);
            artists.failures += std::move(inIndex.failures);
        }
        return artists;
    });
    QList<Artist> artists = co_await guarded(std::move(reading));
    // Neither method is sent paging parameters, so the full list is returned, with a page size of
    // 0 and the query's page number copied through.
    co_return page(std::move(artists), std::nullopt, query.page, 0);
}

QCoro::Task<std::optional<Artist>> SubsonicApi::fetchArtist(QString artistId)
{
    // A minimal record to fall back on: if getArtist answers without a payload, the caller still
    // gets an artist with its id and server filled in.
    Artist artist;
    artist.itemId = artistId;
    artist.serverId = config().id();
    artist.sectionId = QStringLiteral("default");
    artist.serverType = QStringLiteral("subsonic");
    const SubsonicReply reply = co_await call(QStringLiteral("getArtist"), idParameter(artistId));
    // Replaces the whole record, so fields set earlier are lost. That is why the similar artists
    // and the biography are filled in afterwards.
    if (reply.hasPayload())
        artist = subsonicArtistFromElement(reply.payload(), config().id());

    // The extra information is optional: without it the artist is still
    // shown, with no similar artists.
    artist.similarArtists = std::vector<Artist>();
    std::optional<SubsonicReply> info;
    try {
        // An HttpError here is logged and swallowed, whereas one from getArtist above reaches the
        // caller.
        info = co_await call(QStringLiteral("getArtistInfo2"), idParameter(artistId));
    } catch (const HttpError& error) {
        logWarning(QStringLiteral("获取艺术家信息失败 ") + artistId + QStringLiteral(": ") + error.describe());
    }
    // Without the extra information this is a null node. pugixml answers child and attribute
    // lookups on it with null results, so the steps below need no check of their own.
    const XmlNode payload = info ? info->payload() : XmlNode();
    // XML replies carry the biography as an element, JSON replies as a value.
    if (const XmlNode biography = payload.child("biography"))
        artist.biography = elementText(biography);
    else if (const pugi::xml_attribute biography = payload.attribute("biography"))
        artist.biography = QString::fromUtf8(biography.value());
    // The third argument selects the "similarArtist" elements inside the payload.
    for (Artist& similar : readableItems(readSubsonicArtists(payload, config().id(), "similarArtist")))
        artist.similarArtists->push_back(std::move(similar));
    co_return artist;
}

// ---- genres

QCoro::Task<QList<Genre>> SubsonicApi::fetchGenres()
{
    const SubsonicReply reply = co_await call(QStringLiteral("getGenres"));
    QList<Genre> genres;
    // A reply without a payload has no children to walk and yields an empty list.
    for (XmlNode genre : reply.payload().children("genre"))
        genres << subsonicGenreFromXml(genre);
    co_return genres;
}

// ---- playlists

QCoro::Task<PagedResult<Playlist>> SubsonicApi::fetchPlaylists(int pageSize)
{
    // The request has no paging; the page size is merely copied into the result.
    const SubsonicReply reply = co_await call(QStringLiteral("getPlaylists"));
    co_return page(readableItems(readSubsonicPlaylists(reply.payload(), config().id())), std::nullopt, 1, pageSize);
}

QCoro::Task<std::optional<Playlist>> SubsonicApi::fetchPlaylist(QString playlistId)
{
    const SubsonicReply reply = co_await call(QStringLiteral("getPlaylist"), idParameter(playlistId));
    const XmlNode payload = reply.payload();
    // As in fetchSong, the first element counts as a playlist only if it carries that name.
    if (!payload || std::string_view(payload.name()) != "playlist")
        co_return std::nullopt;
    co_return subsonicPlaylistOf(payload, config().id());
}

QCoro::Task<PagedResult<Song>> SubsonicApi::fetchPlaylistSongs(PlaylistSongsQuery query)
{
    const SubsonicReply reply =
        co_await call(QStringLiteral("getPlaylist"), idParameter(query.playlistId));
    // Each entry's remove id is its position in the playlist, counted over
    // every entry the server sent (an unreadable one still takes its place).
    QList<Song> songs;
    // With three entries of which the second can't be read, the two songs get the remove ids "0"
    // and "2". Numbering only the songs read would make the last one point at the wrong entry.
    qint64 position = 0;
    for (XmlNode entry : reply.payload().children("entry")) {
        // Only a ReplyReadError skips an entry; other exceptions end the method.
        try {
            Song song = subsonicSongFromElement(entry, config().id());
            song.removeId = QString::number(position);
            songs << std::move(song);
        } catch (const ReplyReadError& error) {
            logWarning(QStringLiteral("跳过无法读取的条目 ") + QString::number(position) + QStringLiteral(": ")
                       + error.message());
        }
        // Must stay outside the try block, so that a skipped entry is counted too.
        ++position;
    }
    // Counts the entries sent, so the total can exceed the number of songs returned: 3 for the
    // example above, with 2 songs.
    const int count = int(position);
    co_return page(std::move(songs), qint64(count), 1, count);
}

} // namespace vantelo
