#include "FakeLibraryServer.h"

#include "core/time/Delay.h"
#include "server/clients/ServerApiFactory.h"
#include "server/records/ServerConfig.h"

#include <algorithm>
#include <stdexcept>

namespace vantelo::test {

namespace {

const QDateTime kStart(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);

QString sortText(const QList<SortCriterion>& sorts)
{
    if (sorts.isEmpty())
        return QStringLiteral("none");
    const SortCriterion& sort = sorts.first();
    return toString(sort.sort).mid(5) + (sort.descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}

} // namespace

Song fakeSong(int n, int albums, int artists)
{
    Song song;
    song.id = QStringLiteral("s%1").arg(n);
    song.title = QStringLiteral("Song %1").arg(n, 4, 10, QLatin1Char('0'));
    song.album = QStringLiteral("Album %1").arg(n % albums);
    song.albumId = QStringLiteral("al%1").arg(n % albums);
    song.artists = {QStringLiteral("Artist %1").arg(n % artists)};
    song.artistIds = {QStringLiteral("ar%1").arg(n % artists)};
    song.path = QStringLiteral("Music/Artist %1/Album %2/%3.flac").arg(n % artists).arg(n % albums).arg(n);
    song.createTime = kStart.addSecs(qint64(n) * 60);
    song.duration = 200;
    song.type = QStringLiteral("music");
    return song;
}

Album fakeAlbum(int n)
{
    Album album;
    album.id = QStringLiteral("al%1").arg(n);
    album.title = QStringLiteral("Album %1").arg(n);
    album.createdTime = kStart.addSecs(qint64(n) * 60);
    return album;
}

Artist fakeArtist(int n)
{
    Artist artist;
    artist.itemId = QStringLiteral("ar%1").arg(n);
    artist.name = QStringLiteral("Artist %1").arg(n);
    return artist;
}

FakeLibraryServerApi::FakeLibraryServerApi(ServerConfig& config, ServerHttpClients http, FakeLibrary& library)
    : FakeServerApi(config, std::move(http)), m_library(library)
{
}

void FakeLibraryServerApi::request(const QString& operation, int page, const QString& detail)
{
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

Song FakeLibraryServerApi::stamped(Song song) const
{
    song.serverType = serverTypeName(serverType());
    song.serverId = config().id();
    song.sectionId = currentSectionId();
    return song;
}

QCoro::Task<bool> FakeLibraryServerApi::ping(std::optional<QString> url)
{
    const QString address = url.value_or(baseUrl());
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
    if (m_library.songPageDelay)
        co_await delayFor(*m_library.songPageDelay);
    QList<Song> songs = m_library.songs;
    const SortCriterion sort = query.sorts.value(0, SortCriterion{Sort::recentAdd, true});
    std::stable_sort(songs.begin(), songs.end(), [&](const Song& a, const Song& b) {
        if (sort.sort == Sort::title)
            return sort.descending ? a.title > b.title : a.title < b.title;
        return sort.descending ? a.createTime > b.createTime : a.createTime < b.createTime;
    });
    for (Song& song : songs)
        song = stamped(song);
    PagedResult<Song> page = pageOf(songs, query.page, query.pageSize);
    page.unreadable = page.items.removeIf([&](const Song& song) { return m_library.unreadableSongs.contains(song.id); });
    co_return page;
}

QCoro::Task<PagedResult<Album>> FakeLibraryServerApi::fetchAlbums(AlbumsQuery query)
{
    request(QStringLiteral("getAlbums"), query.page, sortText(query.sorts));
    QList<Album> albums = m_library.albums;
    std::stable_sort(albums.begin(), albums.end(),
                     [](const Album& a, const Album& b) { return a.createdTime < b.createdTime; });
    for (Album& album : albums) {
        album.serverType = serverTypeName(serverType());
        album.serverId = config().id();
        album.sectionId = currentSectionId();
    }
    co_return pageOf(albums, query.page, query.pageSize);
}

QCoro::Task<PagedResult<Artist>> FakeLibraryServerApi::fetchArtists(ArtistsQuery query)
{
    request(QStringLiteral("getArtists"), query.page);
    QList<Artist> artists = m_library.artists;
    for (Artist& artist : artists) {
        artist.serverType = serverTypeName(serverType());
        artist.serverId = config().id();
        artist.sectionId = currentSectionId();
    }
    if (m_library.artistsInOnePage)
        co_return PagedResult<Artist>{artists, artists.size(), 1, 0};
    co_return pageOf(artists, query.page, query.pageSize);
}

QCoro::Task<PagedResult<Song>> FakeLibraryServerApi::fetchAlbumSongs(QString albumId, int pageSize, int page)
{
    request(QStringLiteral("getAlbumSongs"), page, albumId);
    if (m_library.albumSongsDelay) {
        m_library.mostAlbumSongsInFlight = std::max(m_library.mostAlbumSongsInFlight, ++m_library.albumSongsInFlight);
        co_await delayFor(m_library.albumSongsDelay(albumId));
        --m_library.albumSongsInFlight;
    }
    QList<Song> songs;
    for (const Song& song : m_library.songs) {
        if (song.albumId == albumId)
            songs.append(stamped(song));
    }
    co_return PagedResult<Song>{songs, songs.size(), page, pageSize};
}

ScopedFakeLibraryServers::ScopedFakeLibraryServers(FakeLibrary& library)
{
    for (const MusicServerType kind : kAllServerTypes) {
        registerServerApiFactory(kind, [&library](ServerConfig& config, const ServerHttpClients& http) {
            return std::make_unique<FakeLibraryServerApi>(config, http, library);
        });
    }
}

ScopedFakeLibraryServers::~ScopedFakeLibraryServers()
{
    for (const MusicServerType kind : kAllServerTypes)
        registerServerApiFactory(kind, {});
}

} // namespace vantelo::test
