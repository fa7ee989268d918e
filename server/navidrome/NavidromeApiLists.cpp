#include "server/navidrome/NavidromeApi.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "server/http/HttpError.h"
#include "server/navidrome/AwaitBoth.h"
#include "server/navidrome/NavidromeReplies.h"
#include "server/readers/NavidromeReaders.h"
#include "server/records/ServerConfig.h"

#include <QRandomGenerator>
#include <algorithm>

namespace vantelo {

namespace {

const QString kNavidromeLyricsPlugin = QStringLiteral("Navidrome API");
constexpr int kNavidromeSimilarSongs = 20;
// The counts of a search that asks for everything.
constexpr int kNavidromeSearchEverything = 500;

QString nativeNumber(qint64 value) { return QString::number(value); }

// "_start" and "_end" of a page; both 0 for page size 0, which the server
// answers with every item.
QueryItems pageWindow(qint64 start, qint64 end)
{
    return {{QStringLiteral("_start"), nativeNumber(start)}, {QStringLiteral("_end"), nativeNumber(end)}};
}

QueryItems sortWindow(qint64 start, qint64 end, const SortCriterion& sort, const QString& sortKey)
{
    return {{QStringLiteral("_end"), nativeNumber(end)},
            {QStringLiteral("_order"), sortOrderFor(sort, MusicServerType::navidrome)},
            {QStringLiteral("_sort"), sortKey},
            {QStringLiteral("_start"), nativeNumber(start)}};
}

SortCriterion firstSort(const QList<SortCriterion>& sorts)
{
    return sorts.isEmpty() ? SortCriterion{Sort::recentAdd, true} : sorts.first();
}

QString trueOrFalse(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// A native list reply as one page; a reply without a body is an empty list.
template<typename T, typename ReadAll>
PagedResult<T> nativePage(const HttpResponse& response, qint64 page, qint64 pageSize, ReadAll readAll)
{
    const JsonReply reply(response.body.trimmed().isEmpty() ? QByteArray("[]") : response.body);
    ItemsRead<T> read = readAll(reply.root());
    PagedResult<T> result;
    result.unreadable = read.failures.size();
    result.items = readableItems(std::move(read));
    result.total = navidromeTotalCount(response);
    result.page = page;
    result.pageSize = pageSize;
    return result;
}

template<typename T, typename ReadOne>
T nativeItem(const HttpResponse& response, ReadOne readOne)
{
    const JsonReply reply(response.body);
    return readOne(reply.root());
}

// The songs of a Subsonic-interface reply ("subsonic-response" / `container`
// / "song"); none when the reply has none (as when it reports a failure).
QList<Song> subsonicSongsIn(const JsonReply& reply, std::string_view container, const QString& serverId)
{
    const std::optional<JsonValue> list = jsonAt(reply.root(), {"subsonic-response", container, "song"});
    if (!list || !list->is_array())
        return {};
    return readableItems(readNavidromeSubsonicSongs(*list, serverId));
}

QList<Genre> subsonicGenresIn(const JsonReply& reply)
{
    const std::optional<JsonValue> list = jsonAt(reply.root(), {"subsonic-response", "genres", "genre"});
    if (!list || !list->is_array())
        return {};
    return readableItems(readJsonItems<Genre>(*list, "genre", navidromeGenreFromJson, {"value"}));
}

// The biography and similar artists of a "rest/getArtistInfo" reply.
void addArtistInfo(Artist& artist, const JsonReply& reply, const QString& serverId)
{
    const std::optional<JsonValue> info = jsonAt(reply.root(), {"subsonic-response", "artistInfo"});
    if (!info)
        return;
    std::string_view biography;
    if (const auto value = jsonAt(*info, {"biography"}); value && value->get_string().get(biography) == simdjson::SUCCESS)
        artist.biography = json::toQString(biography);
    const std::optional<JsonValue> similar = jsonAt(*info, {"similarArtist"});
    if (!similar || !similar->is_array())
        return;
    const auto read = readJsonItems<Artist>(
        *similar, "similarArtist", [&](JsonValue item) { return subsonicJsonArtist(item, serverId); }, {"id"});
    for (const Artist& one : readableItems(read))
        artist.similarArtists->push_back(one);
}

} // namespace

// ---- songs

QCoro::Task<PagedResult<Song>> NavidromeApi::fetchSongs(SongsQuery query)
{
    if (query.genreId)
        co_return co_await songsByGenre(*query.genreId, query.page, query.pageSize);
    const SortCriterion sort = query.random ? SortCriterion{Sort::random, false} : firstSort(query.sorts);
    QueryItems parameters = sortWindow(qint64(query.page - 1) * query.pageSize, qint64(query.page) * query.pageSize,
                                       sort, sortKeyFor(sort.sort, MusicServerType::navidrome));
    if (query.albumId)
        parameters.emplaceBack(QStringLiteral("album_id"), *query.albumId);
    if (query.artistId)
        parameters.emplaceBack(QStringLiteral("artist_id"), *query.artistId);
    if (query.favoritesOnly)
        parameters.emplaceBack(QStringLiteral("starred"), trueOrFalse(true));
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("title"), *query.keyword);
    if (query.rating)
        parameters.emplaceBack(QStringLiteral("rating"), nativeNumber(qint64(*query.rating)));
    if (query.suffix)
        parameters.emplaceBack(QStringLiteral("suffix"), *query.suffix);
    const HttpResponse response = co_await nativeGet(QStringLiteral("api/song"), parameters);
    co_return nativePage<Song>(response, query.page, query.pageSize,
                               [this](JsonValue list) { return readNavidromeSongs(list, config().id()); });
}

QCoro::Task<PagedResult<Song>> NavidromeApi::songsByGenre(QString genre, int page, int count)
{
    const QueryItems parameters = {{QStringLiteral("genre"), genre},
                                   {QStringLiteral("count"), nativeNumber(count)},
                                   {QStringLiteral("offset"), nativeNumber(qint64(page - 1) * count)}};
    const JsonReply reply = co_await callSubsonic(QStringLiteral("getSongsByGenre"), parameters);
    QList<Song> songs = subsonicSongsIn(reply, "songsByGenre", config().id());
    const qint64 total = songs.size();
    co_return PagedResult<Song>{std::move(songs), total, page, count};
}

QCoro::Task<PagedResult<Song>> NavidromeApi::fetchAlbumSongs(QString albumId, int, int)
{
    SongsQuery query;
    query.albumId = albumId;
    query.page = 1;
    query.pageSize = 0;
    query.sorts = {SortCriterion{Sort::album, false}};
    co_return co_await fetchSongs(std::move(query));
}

QCoro::Task<std::optional<Song>> NavidromeApi::fetchSong(QString songId)
{
    const HttpResponse response = co_await nativeGet(QStringLiteral("api/song/") + songId);
    co_return nativeItem<Song>(response, [this](JsonValue item) { return navidromeSongFromJson(item, config().id()); });
}

QCoro::Task<QList<Song>> NavidromeApi::fetchSimilarSongs(QString songId, int)
{
    const QueryItems parameters = {{QStringLiteral("id"), songId},
                                   {QStringLiteral("count"), nativeNumber(kNavidromeSimilarSongs)}};
    const JsonReply reply = co_await callSubsonic(QStringLiteral("getSimilarSongs"), parameters);
    co_return subsonicSongsIn(reply, "similarSongs", config().id());
}

QCoro::Task<QList<LyricsInfo>> NavidromeApi::fetchLyrics(Song song)
{
    const HttpResponse response = co_await nativeGet(QStringLiteral("api/song/") + song.id);
    const Song found =
        nativeItem<Song>(response, [this](JsonValue item) { return navidromeSongFromJson(item, config().id()); });
    co_return QList<LyricsInfo>{
        {found.title, found.artists.join(u'/'), song.id, kNavidromeLyricsPlugin, found.lyric.value_or(QString())}};
}

// ---- albums

QCoro::Task<PagedResult<Album>> NavidromeApi::fetchAlbums(AlbumsQuery query)
{
    if (query.genreId)
        co_return PagedResult<Album>{{}, std::nullopt, 1, query.pageSize};
    const SortCriterion sort = firstSort(query.sorts);
    // Albums have a "name" where songs have a "title".
    const QString sortKey = sortKeyFor(sort.sort, MusicServerType::navidrome)
                                .replace(QStringLiteral("title"), QStringLiteral("name"));
    QueryItems parameters = pageWindow(qint64(query.page - 1) * query.pageSize, qint64(query.page) * query.pageSize);
    parameters.emplaceBack(QStringLiteral("_order"), sortOrderFor(sort, MusicServerType::navidrome));
    parameters.emplaceBack(QStringLiteral("_sort"), sortKey);
    if (query.artistId)
        parameters.emplaceBack(QStringLiteral("artist_id"), *query.artistId);
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("name"), *query.keyword);
    if (query.favoritesOnly)
        parameters.emplaceBack(QStringLiteral("starred"), trueOrFalse(true));
    const HttpResponse response = co_await nativeGet(QStringLiteral("api/album"), parameters);
    co_return nativePage<Album>(response, query.page, query.pageSize,
                                [this](JsonValue list) { return readNavidromeAlbums(list, config().id()); });
}

QCoro::Task<std::optional<Album>> NavidromeApi::fetchAlbum(QString albumId)
{
    const HttpResponse response = co_await nativeGet(QStringLiteral("api/album/") + albumId);
    co_return nativeItem<Album>(response,
                                [this](JsonValue item) { return navidromeAlbumFromJson(item, config().id()); });
}

// ---- artists

QCoro::Task<PagedResult<Artist>> NavidromeApi::fetchArtists(ArtistsQuery query)
{
    co_return co_await navidromeArtistPage(std::move(query));
}

QCoro::Task<PagedResult<Artist>> NavidromeApi::fetchAlbumArtists(ArtistsQuery query)
{
    co_return co_await navidromeArtistPage(std::move(query), QStringLiteral("albumartist"));
}

QCoro::Task<PagedResult<Artist>> NavidromeApi::navidromeArtistPage(ArtistsQuery query, QString role)
{
    if (query.genreId || !lineChosen())
        co_return PagedResult<Artist>{{}, std::nullopt, 1, query.pageSize};
    QueryItems parameters = {{QStringLiteral("_end"), nativeNumber(qint64(query.page) * query.pageSize)},
                             {QStringLiteral("_order"), QStringLiteral("ASC")},
                             {QStringLiteral("_sort"), QStringLiteral("name")},
                             {QStringLiteral("_start"), nativeNumber(qint64(query.page - 1) * query.pageSize)}};
    // Older servers answer an unknown "role" with an empty list.
    const auto& info = config().info;
    if (navidromeVersionAtLeast(info ? info->serverVersion : std::nullopt, QStringLiteral("0.55.0")))
        parameters.emplaceBack(QStringLiteral("role"), role);
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("name"), *query.keyword);
    if (query.rating)
        parameters.emplaceBack(QStringLiteral("rating"), nativeNumber(qint64(*query.rating)));
    if (query.favoritesOnly)
        parameters.emplaceBack(QStringLiteral("starred"), trueOrFalse(true));
    const HttpResponse response = co_await nativeGet(QStringLiteral("api/artist"), parameters);
    co_return nativePage<Artist>(response, query.page, query.pageSize,
                                 [this](JsonValue list) { return readNavidromeArtists(list, config().id()); });
}

QCoro::Task<std::optional<Artist>> NavidromeApi::fetchArtist(QString artistId)
{
    // Without the artist itself there is nothing to show: none, rather than
    // an artist without a name.
    std::optional<Artist> artist;
    try {
        const HttpResponse response = co_await nativeGet(QStringLiteral("api/artist/") + artistId);
        artist = nativeItem<Artist>(response,
                                    [this](JsonValue item) { return navidromeArtistFromJson(item, config().id()); });
    } catch (const HttpError& error) {
        logWarning(QStringLiteral("获取艺术家失败 ") + artistId + QStringLiteral(": ") + error.describe());
        co_return std::nullopt;
    }

    // The biography and similar artists are extras: without them the artist is still shown.
    artist->similarArtists = std::vector<Artist>();
    std::optional<JsonReply> info;
    try {
        const QueryItems parameters = {{QStringLiteral("id"), artistId}};
        info = co_await callSubsonic(QStringLiteral("getArtistInfo"), parameters);
    } catch (const std::exception&) {
        logWarning(QStringLiteral("获取艺术家信息失败 ") + artistId + QStringLiteral(": ")
                   + errorText(std::current_exception()));
    }
    if (info)
        addArtistInfo(*artist, *info, config().id());
    co_return artist;
}

// ---- genres and search

QCoro::Task<QList<Genre>> NavidromeApi::fetchGenres()
{
    const JsonReply reply = co_await callSubsonic(QStringLiteral("getGenres"));
    co_return subsonicGenresIn(reply);
}

QCoro::Task<SearchResult> NavidromeApi::fetchSearch(SearchQuery query)
{
    const int songCount = query.everything ? kNavidromeSearchEverything : query.songCount;
    const int albumCount = query.everything ? kNavidromeSearchEverything : query.albumCount;
    const int artistCount = query.everything ? kNavidromeSearchEverything : query.artistCount;
    SongsQuery songs;
    songs.pageSize = songCount;
    songs.keyword = query.keyword;
    songs.sorts = {SortCriterion{Sort::title, false}};
    AlbumsQuery albums;
    albums.pageSize = albumCount;
    albums.keyword = query.keyword;
    albums.sorts = {SortCriterion{Sort::title, false}};
    ArtistsQuery artists;
    artists.pageSize = artistCount;
    artists.keyword = query.keyword;
    // All three at once.
    QCoro::Task<PagedResult<Song>> songTask = fetchSongs(std::move(songs));
    QCoro::Task<PagedResult<Album>> albumTask = fetchAlbums(std::move(albums));
    QCoro::Task<PagedResult<Artist>> artistTask = navidromeArtistPage(std::move(artists));
    auto [songPage, rest] =
        co_await awaitBoth(std::move(songTask), awaitBoth(std::move(albumTask), std::move(artistTask)));
    SearchResult result;
    result.songs = std::move(songPage.items);
    result.albums = std::move(rest.first.items);
    result.artists = std::move(rest.second.items);
    co_return result;
}

// ---- playlists

QCoro::Task<PagedResult<Playlist>> NavidromeApi::fetchPlaylists(int pageSize)
{
    QueryItems parameters = pageWindow(0, pageSize);
    parameters.emplaceBack(QStringLiteral("_sort"), QStringLiteral("name"));
    const HttpResponse response = co_await nativeGet(QStringLiteral("api/playlist"), parameters);
    co_return nativePage<Playlist>(response, 1, pageSize,
                                   [this](JsonValue list) { return readNavidromePlaylists(list, config().id()); });
}

QCoro::Task<std::optional<Playlist>> NavidromeApi::fetchPlaylist(QString playlistId)
{
    const HttpResponse response = co_await nativeGet(QStringLiteral("api/playlist/") + playlistId);
    co_return nativeItem<Playlist>(response,
                                   [this](JsonValue item) { return navidromePlaylistOf(item, config().id()); });
}

QCoro::Task<PagedResult<Song>> NavidromeApi::fetchPlaylistSongs(PlaylistSongsQuery query)
{
    SortCriterion sort = firstSort(query.sorts);
    const bool random = sort.sort == Sort::random;
    qint64 start = qint64(query.page - 1) * query.pageSize;
    qint64 end = qint64(query.page) * query.pageSize;
    if (random) {
        // A random page is a window of the playlist at a random place, shuffled.
        const std::optional<Playlist> playlist = co_await fetchPlaylist(query.playlistId);
        const qint64 count = playlist ? playlist->songCount : 0;
        if (count == 0)
            co_return PagedResult<Song>{{}, std::nullopt, query.page, query.pageSize};
        if (count > query.pageSize) {
            start = QRandomGenerator::global()->bounded(count - query.pageSize);
            end = start + query.pageSize;
        }
        sort = SortCriterion{Sort::id, false};
    }
    QueryItems parameters = sortWindow(start, end, sort, sortKeyFor(sort.sort, MusicServerType::navidrome));
    parameters.emplaceBack(QStringLiteral("playlist_id"), query.playlistId);
    const HttpResponse response =
        co_await nativeGet(QStringLiteral("api/playlist/") + query.playlistId + QStringLiteral("/tracks"), parameters);
    // Each track carries its entry id ("id", the song's removeId) beside the song's "mediaFileId".
    PagedResult<Song> page = nativePage<Song>(response, query.page, query.pageSize, [this](JsonValue list) {
        return readNavidromeSongs(list, config().id());
    });
    if (random)
        std::shuffle(page.items.begin(), page.items.end(), *QRandomGenerator::global());
    co_return page;
}

// ---- radio

QCoro::Task<PagedResult<RadioStation>> NavidromeApi::fetchRadioStations(int page, std::optional<QString> name)
{
    QueryItems parameters = pageWindow(qint64(page - 1) * kRadioStationsPerPage, qint64(page) * kRadioStationsPerPage);
    parameters.emplaceBack(QStringLiteral("_sort"), QStringLiteral("name"));
    parameters.emplaceBack(QStringLiteral("_order"), QStringLiteral("ASC"));
    if (name)
        parameters.emplaceBack(QStringLiteral("name"), *name);
    // A failure is logged and passed on: an empty page would read as a server without stations.
    try {
        const HttpResponse response = co_await nativeGet(QStringLiteral("api/radio"), parameters);
        co_return nativePage<RadioStation>(response, page, kRadioStationsPerPage, [this](JsonValue list) {
            return readRadioStations(list, config().id());
        });
    } catch (const std::exception&) {
        logWarning(QStringLiteral("获取电台列表失败: ") + errorText(std::current_exception()));
        throw;
    }
}

} // namespace vantelo
