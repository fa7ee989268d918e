/*
 * Asks the current server's client for an artist's albums and sorts the answer in place before
 * returning it.
 */
#include "library/artists/ArtistAlbums.h"

#include "library/lists/ListRequests.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

#include <algorithm>

namespace vantelo {

void sortArtistAlbums(QList<AlbumEntity>& albums)
{
    // Albums (2001, "A"), (no year, "Z") and (2001, "B") become (2001, "B"), (2001, "A"), (no
    // year, "Z").
    std::stable_sort(albums.begin(), albums.end(), [](const AlbumEntity& a, const AlbumEntity& b) {
        const qint64 yearA = a.year.value_or(0);
        const qint64 yearB = b.year.value_or(0);
        if (yearA != yearB)
            return yearA > yearB;
        return a.titleAlpha.value_or(QString()) > b.titleAlpha.value_or(QString());
    });
}

QCoro::Task<QList<AlbumEntity>> loadArtistAlbums(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                 QString artistId)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return QList<AlbumEntity>();
    AlbumsRequest request;
    request.filters = {ListFilter{FilterType::artist, artistId}};
    // Zero stands for the whole list; sorting a single page would not give the right order across
    // pages.
    request.pageSize = 0;
    PagedResult<AlbumEntity> page = co_await albumsExt(*client, database, std::move(request));
    sortArtistAlbums(page.items);
    co_return std::move(page.items);
}

} // namespace vantelo
