/*
 * Holds the data behind the artist page, its songs tab, the similar artists and the genre page.
 * Each model looks up the current server when a load starts, awaits its requests through
 * `guarded`, then updates its members and emits `changed`. The lifetime guard matters because a
 * page can be closed during a request, after which the model's members must not be touched. Image
 * slot lists are rebuilt together with their artist lists, so the same index fits both.
 */
#include "library/artists/ArtistPages.h"

#include "core/async/StartLogged.h"
#include "core/bus/AppEventBus.h"
#include "core/time/Delay.h"
#include "library/artists/ArtistDetail.h"
#include "library/lists/DuplicateGroups.h"
#include "library/lists/ListRequests.h"
#include "library/lists/UnorganizedSongs.h"
#include "model/events/AppEvents.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/AlbumQueries.h"
#include "store/db/SongQueries.h"

#include <chrono>
#include <stdexcept>

namespace vantelo {

namespace {

// Song and album requests share these filters, so counts and lists cover the same selection.
ListFilters artistFilters(const Artist& artist)
{
    return {ListFilter{FilterType::artist, artist.itemId}, ListFilter{FilterType::artistName, artist.name}};
}

// Callers pass a count of 1 to learn the total and 0 to get the whole list.
QCoro::Task<PagedResult<SongEntity>> artistSongs(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                 const Artist& artist, int count)
{
    SongsRequest request;
    request.count = count;
    request.filters = artistFilters(artist);
    request.sorts = {SortType::ratingDesc};
    co_return co_await songsExt(client, database, std::move(request));
}

// Converts row by row, because a QList<SongEntity> is not a QList<Song> even though its elements
// convert.
QList<Song> asSongs(const QList<SongEntity>& songs)
{
    QList<Song> plain;
    plain.reserve(songs.size());
    for (const SongEntity& song : songs)
        plain.append(song);
    return plain;
}

// Turns a missing record or client into an exception, so callers can use the reference without a
// null check.
MusicServerApi& requiredClient(const ServerConfigPtr& record)
{
    if (!record || !record->api())
        throw std::runtime_error("no current server");
    return *record->api();
}

} // namespace

ArtistPageModel::ArtistPageModel(const ServerRegistry& servers, LibraryDatabase& database, AppEventBus& bus,
                                 ArtistEntity artist, QObject* parent)
    : QObject(parent), m_servers(servers), m_database(database), m_bus(bus), m_artist(std::move(artist))
{
}

// The duplicate and unorganized flags and the match agents keep their values until they are loaded
// again.
void ArtistPageModel::setArtist(ArtistEntity artist)
{
    m_artist = std::move(artist);
    emit changed();
}

QCoro::Task<> ArtistPageModel::load()
{
    const LifeGuard guard = m_lifetime.guard();
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (client) {
        // An unknown count and a count of 0 are treated alike: one song is requested just for the
        // total that comes with it.
        if (m_artist.songCount.value_or(0) == 0) {
            const PagedResult<SongEntity> first = co_await guarded(guard, artistSongs(*client, m_database, m_artist, 1));
            m_artist.songCount = first.total;
        }
        if (m_artist.albumCount == 0) {
            AlbumsRequest albums;
            albums.filters = artistFilters(m_artist);
            albums.sorts = {SortType::publishTimeDesc};
            albums.pageSize = 1;
            const PagedResult<AlbumEntity> first = co_await guarded(guard, albumsExt(*client, m_database, albums));
            // A missing total is stored as 0, so the next load asks again.
            m_artist.albumCount = first.total.value_or(0);
        }
        // Neither task is awaited: each emits `changed` itself when it has something new, and a
        // slow biography does not hold up the song checks.
        startLogged(loadBiography(), "loadArtistBiography");
        startLogged(loadMatchAgents(), "loadArtistMatchAgents");
    }
    // Both checks need the complete song list, which is not fetched in direct mode. Without a
    // server this branch still runs, on the empty list songsByRating answers.
    if (!record || !record->directMode) {
        const QList<SongEntity> songs = co_await guarded(guard, songsByRating());
        m_hasDuplicateSongs = hasDuplicateTitles(asSongs(songs));
        m_hasUnorganizedSongs = !findUnorganizedSongs(songs).isEmpty();
    }
    emit changed();
}

QCoro::Task<QList<SongEntity>> ArtistPageModel::songsByRating()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return QList<SongEntity>();
    PagedResult<SongEntity> all = co_await guarded(m_lifetime.guard(), artistSongs(*client, m_database, m_artist, 0));
    co_return all.items;
}

QCoro::Task<> ArtistPageModel::loadMatchAgents()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi& client = requiredClient(record);
    m_matchAgents = co_await guarded(m_lifetime.guard(), client.getMetadataAgentConfig());
    emit changed();
}

QCoro::Task<> ArtistPageModel::loadBiography()
{
    // A biography already present saves the request.
    if (!m_artist.biography.value_or(QString()).trimmed().isEmpty())
        co_return;
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi& client = requiredClient(record);
    const std::optional<ArtistEntity> detail =
        co_await guarded(m_lifetime.guard(), artistDetailExt(client, m_database, m_artist.itemId, m_artist.name));
    if (!detail || detail->biography.value_or(QString()).trimmed().isEmpty())
        co_return;
    // Copies just the biography, so the counts found by `load` are not overwritten by the server's
    // answer.
    m_artist.biography = detail->biography;
    emit changed();
    // Comes after the assignment, because the event carries a copy of the artist.
    m_bus.publishEvent(LibraryItemsUpdatedEvent{std::nullopt, Artist(m_artist), std::nullopt});
}

ArtistSongsTab::ArtistSongsTab(const ServerRegistry& servers, LibraryDatabase& database, ArtistEntity artist,
                               QObject* parent)
    : QObject(parent), m_servers(servers), m_database(database), m_artist(std::move(artist))
{
}

QCoro::Task<> ArtistSongsTab::load()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    // A finished or running load makes further calls return at once, so showing the tab repeatedly
    // does not repeat the requests.
    if (!client || m_loaded || m_loading)
        co_return;
    const LifeGuard guard = m_lifetime.guard();
    m_loading = true;
    // Clears the flag on each way out, exceptions and the early return included. The guard is
    // checked first because the tab may be destroyed while the coroutine waits.
    struct ClearLoading {
        ArtistSongsTab* tab;
        LifeGuard guard;
        ~ClearLoading()
        {
            if (guard.alive())
                tab->m_loading = false;
        }
    } clearLoading{this, guard};

    co_await guarded(guard, delayFor(std::chrono::milliseconds(500)));
    // A tab left within the half second costs no request, and as `m_loaded` is still false, a
    // later call can load it.
    if (!m_shown)
        co_return;
    if (m_artist.songCount.value_or(0) == 0) {
        const PagedResult<SongEntity> first = co_await guarded(guard, artistSongs(*client, m_database, m_artist, 1));
        // Unlike the page model, this keeps the old count when the server gives no total.
        if (first.total)
            m_artist.songCount = first.total;
    }
    if (!record->directMode) {
        const PagedResult<SongEntity> all = co_await guarded(guard, artistSongs(*client, m_database, m_artist, 0));
        m_artist.hasDuplicateSongs = hasDuplicateTitles(asSongs(all.items));
    }
    m_loaded = true;
    // Cleared by hand because `clearLoading` runs after the signal, and a listener would still see
    // the tab as loading.
    m_loading = false;
    // A tab hidden by now is loaded all the same, just without a signal.
    if (m_shown)
        emit changed();
}

QCoro::Task<std::optional<NamedArtists>> loadNamedArtists(const ServerRegistry& servers,
                                                          WeakRef<LibraryDatabase> database,
                                                          std::optional<QString> songId,
                                                          std::optional<QString> albumId)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    if (!record)
        co_return std::nullopt;
    // Generic, since song and album rows share these four field names.
    const auto named = [](const auto& row) {
        return NamedArtists{row.artistIds, row.artists, row.albumArtistIds, row.albumArtists};
    };
    // The song id takes precedence: if both ids are given and the song is not found, the answer is
    // none and the album is not tried.
    if (songId) {
        const std::optional<SongEntity> song =
            co_await SongQueries(database).querySongByServerItemId(record->id(), *songId);
        co_return song ? std::optional(named(*song)) : std::nullopt;
    }
    if (albumId) {
        // Takes the item id first and the server id second, the reverse of the song query above.
        const std::optional<AlbumEntity> album =
            co_await AlbumQueries(database).queryAlbumByServerItemId(*albumId, record->id());
        co_return album ? std::optional(named(*album)) : std::nullopt;
    }
    co_return std::nullopt;
}

SimilarArtistsModel::SimilarArtistsModel(const ServerRegistry& servers, QObject* parent)
    : QObject(parent), m_servers(servers)
{
}

QCoro::Task<> SimilarArtistsModel::load(QString artistId)
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return;
    const LifeGuard guard = m_lifetime.guard();
    m_loading = true;
    std::optional<Artist> detail;
    try {
        detail = co_await guarded(guard, client->getArtist(artistId));
    } catch (const OwnerGone&) {
        // The model no longer exists here, so this path must not reset the flag or emit.
        throw;
    } catch (...) {
        // The flag clears on every path: a stuck one would block reloads.
        m_loading = false;
        emit changed();
        throw;
    }
    // Reached after a successful answer, so a failed reload keeps the previous artists. An answer
    // without similar artists empties the list.
    m_artists.clear();
    if (detail && detail->similarArtists)
        for (const Artist& similar : *detail->similarArtists)
            m_artists.append(buildArtistEntity(similar));
    // One empty slot per artist, at the same index.
    m_imageSlots = QList<std::optional<QString>>(m_artists.size());
    m_loading = false;
    emit changed();
}

GenrePageModel::GenrePageModel(const ServerRegistry& servers, LibraryDatabase& database, QString genre,
                               QObject* parent)
    : QObject(parent), m_servers(servers), m_database(database), m_genre(std::move(genre))
{
}

// Throws without a server. The member is assigned after the answer, so a failed request leaves the
// previous albums in place.
QCoro::Task<> GenrePageModel::loadAlbums()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi& client = requiredClient(record);
    AlbumsRequest request;
    request.filters = {ListFilter{FilterType::genre, m_genre}};
    request.sorts = {SortType::nameAsc};
    request.forceRemote = true;
    PagedResult<AlbumEntity> albums = co_await guarded(m_lifetime.guard(), albumsExt(client, m_database, request));
    m_albums = std::move(albums.items);
    emit changed();
}

QCoro::Task<> GenrePageModel::loadArtists()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi& client = requiredClient(record);
    ListFilters ofGenre{ListFilter{FilterType::genre, m_genre}};
    m_artists = co_await guarded(m_lifetime.guard(), artistsExt(client, m_database, std::move(ofGenre), true));
    // Must follow the new artist list, whose size it takes; slots from the previous list are
    // dropped.
    m_artistImageSlots = QList<std::optional<QString>>(m_artists.size());
    emit changed();
}

} // namespace vantelo
