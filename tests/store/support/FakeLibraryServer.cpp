/*
 * Plays a music server from a library held in memory, so tests can drive client code without a
 * network. The list operations log the request, wait out a scripted delay if there is one, build
 * records from the library and usually cut out the asked page. The free functions turn stored
 * items into records, and stamped adds the server's identity. Clients from the installed factories
 * share one FakeLibrary, which holds both the scripted quirks and the counters.
 */
#include "FakeLibraryServer.h"

#include "core/time/Delay.h"
#include "model/records/SortKeys.h"
#include "server/clients/ServerApiFactory.h"
#include "server/records/ServerConfig.h"

#include <algorithm>
#include <stdexcept>

namespace vantelo::test {

namespace {

// Text for the request log, from the first criterion alone; mid(5) drops the first five characters
// of the sort's name. An empty list logs "none", though fetchSongs then sorts by recentAdd,
// descending.
QString sortText(const QList<SortCriterion>& sorts)
{
    if (sorts.isEmpty())
        return QStringLiteral("none");
    const SortCriterion& sort = sorts.first();
    return toString(sort.sort).mid(5) + (sort.descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}

} // namespace

// An album or artist the library doesn't hold leaves the matching fields at their defaults. The
// sort keys are computed last because they derive from the fields set before.
Song songRecord(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song)
{
    const FakeSubsonicAlbum* album = library.album(song.albumId);
    const FakeSubsonicArtist* artist = library.artistOfSong(song);
    Song record;
    record.id = song.id;
    record.title = song.title;
    if (album) {
        record.album = album->name;
        if (album->year)
            record.year = *album->year;
    }
    if (artist) {
        record.artists = {artist->name};
        record.artistIds = {artist->id};
    }
    record.albumId = song.albumId;
    record.discNumber = song.discNumber;
    record.track = song.track;
    record.coverArtId = song.albumId;
    record.size = song.audio.size();
    record.contentType = song.contentType;
    record.suffix = song.suffix;
    record.starred = song.starred;
    record.duration = song.duration;
    record.bitRate = song.bitRate;
    record.path = song.subsonicPath();
    record.playCount = song.playCount;
    record.createTime = song.created;
    record.type = QStringLiteral("music");
    record.rating = song.userRating;
    computeSortKeys(record);
    return record;
}

Album albumRecord(const FakeSubsonicLibrary& library, const FakeSubsonicAlbum& album)
{
    Album record;
    record.id = album.id;
    record.title = album.name;
    if (const FakeSubsonicArtist* artist = library.artist(album.artistId)) {
        record.artists = {artist->name};
        record.artistIds = {artist->id};
    }
    record.albumArtists = record.artists;
    record.albumArtistIds = record.artistIds;
    if (album.year)
        record.year = *album.year;
    record.coverArtId = album.id;
    record.rating = album.userRating;
    record.starred = album.starred;
    const QList<const FakeSubsonicSong*> songs = library.songsOfAlbum(album.id);
    for (const FakeSubsonicSong* song : songs)
        record.duration += song->duration;
    record.createdTime = album.created;
    record.songCount = songs.size();
    computeAlbumSortKeys(record);
    return record;
}

Artist artistRecord(const FakeSubsonicLibrary& library, const FakeSubsonicArtist& artist)
{
    Artist record;
    record.itemId = artist.id;
    record.name = artist.name;
    record.indexType = indexLetter(artist.name);
    record.albumCount = library.albumsOfArtist(artist.id).size();
    record.rating = artist.userRating;
    // An artist list names no albums to count the songs of.
    record.songCount = 0;
    record.starred = artist.starred;
    return record;
}

Song fakeSong(int n, int albums, int artists)
{
    // The library lives just for this call. Album and artist go in first so that songRecord can
    // find them: with n = 7, 3 albums and 2 artists, both are number 1. Neither count may be zero,
    // as the remainder would be undefined.
    FakeSubsonicLibrary library;
    library.addNumberedAlbum(n % albums);
    library.addNumberedArtist(n % artists);
    return songRecord(library, library.addNumberedSong(n, albums, artists));
}

Album fakeAlbum(int n)
{
    FakeSubsonicLibrary library;
    return albumRecord(library, library.addNumberedAlbum(n));
}

Artist fakeArtist(int n)
{
    FakeSubsonicLibrary library;
    return artistRecord(library, library.addNumberedArtist(n));
}

FakeLibraryServerApi::FakeLibraryServerApi(ServerConfig& config, ServerHttpClients http, FakeLibrary& library)
    : FakeServerApi(config, std::move(http)), m_library(library)
{
}

void FakeLibraryServerApi::request(const QString& operation, int page, const QString& detail)
{
    // The order matters: a request is logged before it can fail, and the hook runs before
    // failingPage is read, so it can still script a failure for this very request. Operations
    // absent from failingPage yield -1, which matches no page counted from 0 or 1.
    m_library.requests.append(QStringLiteral("%1 %2%3").arg(operation).arg(page).arg(detail.isEmpty() ? QString() : QLatin1Char(' ') + detail));
    if (m_library.onRequest)
        m_library.onRequest(operation, page);
    if (m_library.failingPage.value(operation, -1) == page)
        throw std::runtime_error(QStringLiteral("%1 page %2 failed").arg(operation).arg(page).toStdString());
}

template<typename T>
PagedResult<T> FakeLibraryServerApi::pageOf(QList<T> items, int page, int pageSize) const
{
    const qint64 total = items.size();
    // Pages count from 1. With repeatPagesAfter = 2 and pageSize = 50, page 5 serves the items at
    // indexes 50 to 99 yet still reports itself as page 5. A page past the end comes back empty.
    int served = page;
    if (m_library.repeatPagesAfter && page > *m_library.repeatPagesAfter)
        served = *m_library.repeatPagesAfter;
    PagedResult<T> result;
    result.items = items.mid(qsizetype(served - 1) * pageSize, pageSize);
    if (m_library.announcesTotal)
        result.total = total + m_library.announcedTotalExtra;
    result.page = page;
    result.pageSize = pageSize;
    return result;
}

template<typename Record>
Record FakeLibraryServerApi::stamped(Record record) const
{
    record.serverType = serverTypeName(serverType());
    record.serverId = config().id();
    record.sectionId = currentSectionId();
    return record;
}

QCoro::Task<bool> FakeLibraryServerApi::ping(std::optional<QString> url)
{
    const QString address = url.value_or(baseUrl());
    // Pings skip request(), so they stay out of `requests`, and onRequest and failingPage don't
    // affect them. The address is noted before the delay, so a test can see pings still waiting.
    m_library.pinged.append(address);
    if (m_library.pingDelay)
        co_await delayFor(*m_library.pingDelay);
    co_return true;
}

QCoro::Task<MusicServerInfo> FakeLibraryServerApi::getServerStatus()
{
    request(QStringLiteral("getServerStatus"), 0);
    if (m_library.statusFails)
        throw std::runtime_error("getServerStatus is not supported");
    MusicServerInfo info;
    info.status = QStringLiteral("ok");
    if (m_library.reportsSongCount) {
        ScanStatus scan;
        scan.count = m_library.songs.size();
        info.scanStatus = scan;
    }
    co_return info;
}

QCoro::Task<PagedResult<Song>> FakeLibraryServerApi::fetchSongs(SongsQuery query)
{
    request(QStringLiteral("getSongs"), query.page, sortText(query.sorts));
    // The wait comes before the library is read: the pointers collected below could dangle if a
    // test changed the songs during a suspension, so no co_await may follow them.
    if (m_library.songPageDelay)
        co_await delayFor(*m_library.songPageDelay);
    // Sorted by the fields the records copy, and only the page's songs made
    // records: large libraries are listed page by page.
    QList<const FakeSubsonicSong*> songs;
    songs.reserve(m_library.songs.size());
    for (const FakeSubsonicSong& song : std::as_const(m_library.songs))
        songs.append(&song);
    // Without a criterion the newest songs come first. Sorts other than title fall back to
    // creation time, and the stable sort keeps library order among ties so that successive pages
    // agree.
    const SortCriterion sort = query.sorts.value(0, SortCriterion{Sort::recentAdd, true});
    std::stable_sort(songs.begin(), songs.end(), [&](const FakeSubsonicSong* a, const FakeSubsonicSong* b) {
        if (sort.sort == Sort::title)
            return sort.descending ? a->title > b->title : a->title < b->title;
        return sort.descending ? a->created > b->created : a->created < b->created;
    });
    const PagedResult<const FakeSubsonicSong*> listed = pageOf(songs, query.page, query.pageSize);
    PagedResult<Song> page;
    page.total = listed.total;
    page.page = listed.page;
    page.pageSize = listed.pageSize;
    // Unreadable songs are taken out after paging, so they still use up places: a page of 50 with
    // 2 of them has 48 items, and the total doesn't shrink.
    for (const FakeSubsonicSong* song : listed.items) {
        if (m_library.unreadableSongs.contains(song->id))
            ++page.unreadable;
        else
            page.items.append(stamped(songRecord(m_library, *song)));
    }
    ++m_library.songPagesServed;
    co_return page;
}

QCoro::Task<PagedResult<Album>> FakeLibraryServerApi::fetchAlbums(AlbumsQuery query)
{
    request(QStringLiteral("getAlbums"), query.page, sortText(query.sorts));
    if (m_library.albumPageDelay)
        co_await delayFor(*m_library.albumPageDelay);
    QList<Album> albums;
    for (const FakeSubsonicAlbum& album : m_library.albums)
        albums.append(stamped(albumRecord(m_library, album)));
    std::stable_sort(albums.begin(), albums.end(),
                     [](const Album& a, const Album& b) { return a.createdTime < b.createdTime; });
    co_return pageOf(albums, query.page, query.pageSize);
}

QCoro::Task<PagedResult<Artist>> FakeLibraryServerApi::fetchArtists(ArtistsQuery query)
{
    request(QStringLiteral("getArtists"), query.page);
    QList<Artist> artists;
    for (const FakeSubsonicArtist& artist : m_library.artists)
        artists.append(stamped(artistRecord(m_library, artist)));
    // The full list is returned whatever page was asked, marked as page 1 of size 0, and its total
    // is the true count, without announcedTotalExtra.
    if (m_library.artistsInOnePage)
        co_return PagedResult<Artist>{artists, artists.size(), 1, 0};
    co_return pageOf(artists, query.page, query.pageSize);
}

QCoro::Task<PagedResult<Song>> FakeLibraryServerApi::fetchAlbumSongs(QString albumId, int pageSize, int page)
{
    request(QStringLiteral("getAlbumSongs"), page, albumId);
    if (m_library.albumSongsDelay) {
        // The increment happens before the comparison, so the peak includes this request: three
        // overlapping ones raise it to 3, while the current count returns to 0. Without a delay
        // neither counter moves.
        m_library.mostAlbumSongsInFlight = std::max(m_library.mostAlbumSongsInFlight, ++m_library.albumSongsInFlight);
        co_await delayFor(m_library.albumSongsDelay(albumId));
        --m_library.albumSongsInFlight;
    }
    QList<Song> songs;
    for (const FakeSubsonicSong* song : m_library.songsOfAlbum(albumId))
        songs.append(stamped(songRecord(m_library, *song)));
    // The whole album is returned whatever page was asked; page and size are just echoed.
    co_return PagedResult<Song>{songs, songs.size(), page, pageSize};
}

void installFakeLibraryServers(ServerApiFactories& factories, FakeLibrary& library)
{
    for (const MusicServerType kind : kAllServerTypes) {
        // Capturing the library by reference lets quirks changed later reach clients already
        // created.
        factories.set(kind, [&library](ServerConfig& config, const ServerHttpClients& http) {
            return std::make_unique<FakeLibraryServerApi>(config, http, library);
        });
    }
}

} // namespace vantelo::test
