/*
 * Fetches an artist's songs from the current server's library and can narrow them to the
 * unorganized ones. `loadUnorganizedSongs` builds on `artistSongsByRating`, so without a server it
 * works on an empty list.
 */
#include "library/tools/ArtistToolSongs.h"

#include "library/lists/ListRequests.h"
#include "library/lists/UnorganizedSongs.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

#include <QCoroFuture>
#include <QtConcurrent>

namespace vantelo {

QCoro::Task<QList<SongEntity>> artistSongsByRating(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                   Artist artist)
{
    // Keeps the client behind the plain pointer alive while the song request is awaited.
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return QList<SongEntity>();
    SongsRequest request;
    // The result is taken as the complete list: only its items are returned and no further page is
    // requested.
    request.count = 0;
    request.sorts = {SortType::ratingDesc};
    request.filters = {ListFilter{FilterType::artist, artist.itemId}};
    PagedResult<SongEntity> all = co_await songsExt(*client, database, std::move(request));
    co_return std::move(all.items);
}

QCoro::Task<QList<SongEntity>> loadUnorganizedSongs(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                    Artist artist)
{
    QList<SongEntity> songs = co_await artistSongsByRating(servers, database, std::move(artist));
    // The list is moved into the worker call, so the two threads share no variable; awaiting the
    // future suspends this coroutine without blocking its thread.
    QFuture<QList<SongEntity>> picked = QtConcurrent::run(&findUnorganizedSongs, std::move(songs));
    QList<SongEntity> unorganized = co_await picked;
    co_return unorganized;
}

} // namespace vantelo
