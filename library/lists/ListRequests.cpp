/*
 * Answers song, album and artist lists from the server or from the local database. songsExt and
 * albumsExt try the server when asksServer allows it, and artistsExt does so through
 * serverArtists. Server records are converted and saved before they are returned; a failure is
 * logged and the local read takes over. Locally, a genre filter leads to an empty list.
 */
#include "library/lists/ListRequests.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "model/lists/SortTypeRules.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"
#include "store/db/SongQueries.h"
#include "store/db/WhereClause.h"
#include "library/lists/PageWalk.h"

#include <algorithm>

namespace vantelo {

namespace {

// Sets how many artists one request asks for, not how many are returned, since serverArtists reads
// page after page: 1200 artists need at least three pages.
constexpr int kArtistsPerServerPage = 500;

// The server-side form of the filters shared by songs, albums and artists.
struct ServerFilters {
    std::optional<QString> keyword;
    bool favoritesOnly = false;
    std::optional<QString> genreId;
    // Already converted to the server's own scale, unlike the number in the list filter.
    std::optional<double> rating;
    std::optional<QString> suffix;
    std::optional<QString> albumId;
    std::optional<QString> artistId;
    std::optional<YearRange> years;
    // Has no counterpart in SongsQuery; it makes songsExt walk the pages and filter them here.
    bool notPlayed = false;
};

ServerFilters serverFiltersOf(const ListFilters& filters, MusicServerType kind)
{
    ServerFilters out;
    // Each field holds one value, so when a filter type occurs twice the later one wins.
    for (const ListFilter& filter : filters) {
        switch (filter.type) {
        case FilterType::keyword: out.keyword = filter.text(); break;
        case FilterType::favorite: out.favoritesOnly = true; break;
        case FilterType::genre: out.genreId = filter.text(); break;
        case FilterType::fileType: out.suffix = filter.text().toLower(); break;
        case FilterType::album: out.albumId = filter.text(); break;
        case FilterType::artist: out.artistId = filter.text(); break;
        // Stars are multiplied by the scale of the server kind: were the scale 2, a filter of 4
        // stars would be sent as 8.
        case FilterType::stars: out.rating = double(filter.number() * ratingScale(kind)); break;
        case FilterType::decade:
            // The filter value is a variant; one that holds something other than a DecadeRange
            // leaves `years` unset, so no year limit is sent.
            if (const auto* range = std::get_if<DecadeRange>(&filter.value))
                out.years = YearRange{int(range->firstYear), int(range->lastYear)};
            break;
        case FilterType::notPlayed: out.notPlayed = true; break;
        default: break;
        }
    }
    return out;
}

// Shared by the single request and the page walk, which differ only in page size and page number,
// so both ask the server with the same filters and sorts.
SongsQuery songsQueryOf(const ServerFilters& filters, const QList<SortType>& sorts, int pageSize, qint64 page)
{
    SongsQuery query;
    query.pageSize = pageSize;
    query.page = int(page);
    query.sorts = serverSortsOf(sorts);
    // Random order is passed as a flag of its own, besides the converted sort list.
    query.random = sorts.contains(SortType::random);
    query.albumId = filters.albumId;
    query.artistId = filters.artistId;
    query.genreId = filters.genreId;
    query.years = filters.years;
    query.keyword = filters.keyword;
    query.favoritesOnly = filters.favoritesOnly;
    query.rating = filters.rating;
    query.suffix = filters.suffix;
    return query;
}

// A page that the server can filter itself is one request.
bool oneServerRequest(const ServerFilters& server, const SongsRequest& request)
{
    // A count of zero or less asks for every song, which takes a walk. So do never-played songs,
    // because how many of a page survive the filter is known only after reading it.
    return request.count > 0 && !server.notPlayed;
}

// The songs read page after page (every song, or never-played songs filtered here).
QCoro::Task<PagedResult<Song>> walkServerSongs(WeakRef<MusicServerApi> client, ServerFilters server,
                                               const SongsRequest& request)
{
    const QList<SortType> sorts = request.sorts;
    // `client` is captured by reference, which holds because the walk is awaited to its end inside
    // this function. The filters and sorts are copied into the closure.
    auto fetch = [&client, server, sorts](int page) {
        return client->getSongs(songsQueryOf(server, sorts, kSongsPerServerPage, page));
    };
    // The servers cannot filter on never-played songs: the pages are read and filtered here.
    const bool notPlayed = server.notPlayed;
    const int wanted = request.count;
    // Adds the matching songs of one page and returns true once enough are kept. Without a wanted
    // count it returns false each time, so the walk goes on to the last page.
    auto keep = [notPlayed, wanted](QList<Song>& kept, const QList<Song>& page) {
        for (const Song& song : page) {
            if (!notPlayed || song.playCount < 1)
                kept.append(song);
        }
        return wanted > 0 && kept.size() >= wanted;
    };
    QCoro::Task<PagedResult<Song>> walk = walkPages<Song>(fetch, keep);
    PagedResult<Song> found = co_await std::move(walk);
    // The last page is added in full and may overshoot: with 50 wanted, pages that keep 30 and
    // then 40 songs leave 70, cut here to 50.
    if (wanted > 0 && found.items.size() > wanted)
        found.items.resize(wanted);
    co_return found;
}

// The local copy keeps no genres: a genre's list read locally is empty, not the whole library.
bool namesGenre(const ListFilters& filters)
{
    return std::any_of(filters.begin(), filters.end(),
                       [](const ListFilter& filter) { return filter.type == FilterType::genre; });
}

// Repeats the requested page and size, so the caller gets an answer shaped like any other page.
template<typename T>
PagedResult<T> emptyPage(qint64 page, qint64 pageSize)
{
    PagedResult<T> empty;
    empty.total = 0;
    empty.page = page;
    empty.pageSize = pageSize;
    return empty;
}

} // namespace

bool asksServer(const MusicServerApi& client, bool forceRemote)
{
    // `forceRemote` stands in for direct mode but not for a chosen line, which is needed in both
    // cases.
    return (client.config().directMode || forceRemote) && client.lineChosen();
}

// Turns server songs into stored rows. The sort keys are computed before each entity is built, and
// the list that saveSongs returns, not the one built here, gets the local states, so those are
// attached only after the songs have been saved.
QCoro::Task<QList<SongEntity>> storeServerSongs(WeakRef<LibraryDatabase> database, QList<Song> songs)
{
    QList<SongEntity> entities;
    entities.reserve(songs.size());
    for (Song& song : songs)
        entities.append(buildSongFromRecord(computeSortKeys(song)));
    SongQueries queries(database);
    QList<SongEntity> stored = co_await queries.saveSongs(entities);
    co_return co_await queries.attachLocalStates(std::move(stored));
}

QCoro::Task<PagedResult<SongEntity>> songsExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                              SongsRequest request)
{
    if (asksServer(*client, request.forceRemote)) {
        // The failure is read where it is caught: in direct mode the local
        // page follows every failed request, so it costs no second throw.
        QString failure;
        try {
            const ServerFilters server = serverFiltersOf(request.filters, client->serverType());
            PagedResult<Song> answer;
            if (oneServerRequest(server, request))
                answer = co_await client->getSongs(songsQueryOf(server, request.sorts, request.count, request.page));
            else
                answer = co_await walkServerSongs(client, server, request);
            PagedResult<SongEntity> result;
            // Storing is inside the try as well, so a failed save is logged and answered by the
            // local page, just like a failed request.
            result.items = co_await storeServerSongs(database, std::move(answer.items));
            result.total = answer.total;
            result.page = answer.page;
            result.pageSize = answer.pageSize;
            co_return result;
        } catch (const std::exception& error) {
            failure = errorText(error);
        } catch (...) {
            failure = errorText(std::current_exception());
        }
        logError(QStringLiteral("songs error: ") + failure);
    }
    // A count of zero or less reaches the local query as page size 0, never as a negative number.
    const qint64 pageSize = std::max(request.count, 0);
    if (namesGenre(request.filters))
        co_return emptyPage<SongEntity>(request.page, pageSize);
    // withServerScope edits the list it is given, so it works on a copy and the request keeps its
    // own filters.
    ListFilters scoped = request.filters;
    client->withServerScope(scoped);
    co_return co_await SongQueries(database).querySongsPage(scoped, request.page, pageSize, request.sorts,
                                                            client->serverType());
}

QCoro::Task<PagedResult<AlbumEntity>> albumsExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                AlbumsRequest request)
{
    AlbumQueries albums(database);
    if (asksServer(*client, request.forceRemote)) {
        try {
            const ServerFilters server = serverFiltersOf(request.filters, client->serverType());
            AlbumsQuery query;
            query.pageSize = request.pageSize;
            query.page = int(request.page);
            query.sorts = serverSortsOf(request.sorts);
            query.artistId = server.artistId;
            query.genreId = server.genreId;
            query.years = server.years;
            query.keyword = server.keyword;
            query.favoritesOnly = server.favoritesOnly;
            PagedResult<Album> answer = co_await client->getAlbums(std::move(query));
            PagedResult<AlbumEntity> result;
            for (Album& album : answer.items)
                result.items.append(buildAlbumEntity(computeAlbumSortKeys(album)));
            // Saved before the answer is returned; an exception from the save drops this answer
            // and leads to the local read.
            co_await albums.saveAlbums(result.items);
            result.total = answer.total;
            result.page = answer.page;
            result.pageSize = answer.pageSize;
            co_return result;
        } catch (...) {
            // The handler only logs. C++ does not allow co_await inside a catch block, so the
            // local read has to follow after it.
            logError(QStringLiteral("albumsExt error: ") + errorText(std::current_exception()));
        }
    }
    if (namesGenre(request.filters))
        co_return emptyPage<AlbumEntity>(request.page, request.pageSize);
    // Reached only for local reads. These two sorts have queries of their own, and recently played
    // wins when both are requested.
    const bool recent = request.sorts.contains(SortType::playTimeDesc);
    if (recent || request.sorts.contains(SortType::playCountDesc)) {
        const QString serverId = client->config().id();
        const std::optional<QString> section = client->config().selectedSectionKey;
        PagedResult<AlbumEntity> played;
        if (recent)
            played.items = co_await albums.queryRecentlyPlayedAlbums(serverId, section);
        else
            played.items = co_await albums.queryMostPlayedAlbums(serverId, section);
        // The query's rows are presented as one complete page: 12 albums give total 12, page 1 and
        // page size 12.
        played.total = played.items.size();
        played.page = 1;
        played.pageSize = played.items.size();
        co_return played;
    }
    ListFilters scoped = request.filters;
    client->withServerScope(scoped);
    co_return co_await albums.queryAlbumsPage(scoped, request.page, request.pageSize, request.sorts,
                                              client->serverType());
}

// Reads the complete artist list from the server, or gives nullopt when the server is not asked or
// fails. An empty list is still an answer: callers test the optional, not its size, before turning
// to the database.
QCoro::Task<std::optional<QList<ArtistEntity>>> serverArtists(WeakRef<MusicServerApi> client,
                                                              WeakRef<LibraryDatabase> database,
                                                              ListFilters filters, bool forceRemote,
                                                              bool albumArtists)
{
    const MusicServerType kind = client->serverType();
    const bool albumArtistKind =
        kind == MusicServerType::navidrome || kind == MusicServerType::jellyfin || kind == MusicServerType::emby;
    // Album artists of these three kinds are requested from the server even outside direct mode,
    // though a chosen line is still required.
    if (!asksServer(*client, forceRemote || (albumArtists && albumArtistKind)))
        co_return std::nullopt;
    try {
        const ServerFilters server = serverFiltersOf(filters, kind);
        auto fetch = [&client, server, albumArtists](int page) {
            ArtistsQuery query;
            query.page = page;
            query.pageSize = kArtistsPerServerPage;
            query.genreId = server.genreId;
            query.keyword = server.keyword;
            query.rating = server.rating;
            query.favoritesOnly = server.favoritesOnly;
            return albumArtists ? client->getAlbumArtists(query) : client->getArtists(query);
        };
        QList<ArtistEntity> stored;
        // Leaves the walk's own list empty and converts each artist straight into `stored`, so the
        // walk's result can be ignored. Returning false asks for the next page until there are
        // none left.
        auto keep = [&stored](QList<Artist>&, const QList<Artist>& page) {
            for (const Artist& artist : page)
                stored.append(buildArtistEntity(artist));
            return false;
        };
        QCoro::Task<PagedResult<Artist>> walk = walkPages<Artist>(fetch, keep);
        co_await std::move(walk);
        co_await ArtistQueries(database).saveArtists(stored);
        // Groups the rows by letter, as lettersOf needs, and keeps the server's order within a
        // letter: B1, A1, B2 becomes A1, B1, B2.
        std::stable_sort(stored.begin(), stored.end(), [](const ArtistEntity& a, const ArtistEntity& b) {
            return a.indexType < b.indexType;
        });
        co_return stored;
    } catch (...) {
        logError(QStringLiteral("artistsExt error: ") + errorText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<QList<ArtistEntity>> artistsExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                            ListFilters filters, bool forceRemote, bool albumArtists)
{
    std::optional<QList<ArtistEntity>> fromServer =
        co_await serverArtists(client, database, filters, forceRemote, albumArtists);
    if (fromServer)
        co_return std::move(*fromServer);
    if (namesGenre(filters))
        co_return QList<ArtistEntity>();
    // Scoped only now, so serverArtists received the filters as the caller gave them. `filters` is
    // this function's own copy and can be changed in place.
    client->withServerScope(filters);
    co_return co_await ArtistQueries(database).queryArtistIndexes(filters, client->serverType());
}

} // namespace vantelo
