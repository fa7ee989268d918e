/*
 * Supplies the album or playlist shown in a list's header, and rates or stars an album. The three
 * functions begin alike: they take the current server's record, get its client and return an empty
 * result when either is missing. Album reads go through AlbumQueries, playlist reads through
 * storedPlaylist, and marks go to the server inside runServerAction.
 */
#include "library/lists/ListHeaderRecords.h"

#include "library/playlists/PlaylistSongs.h"
#include "library/songs/SongRating.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/AlbumQueries.h"

namespace vantelo {

QCoro::Task<std::optional<AlbumEntity>> listHeaderAlbum(const ServerRegistry& servers,
                                                        WeakRef<LibraryDatabase> database,
                                                        QString albumId, bool fromServer)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return std::nullopt;
    AlbumDetailSource source;
    source.serverType = serverTypeName(client->serverType());
    source.serverId = record->id();
    source.kind = client->serverType();
    // Direct mode counts only with a chosen line, and `fromServer` is limited in the same way
    // below; without a line both flags are false.
    source.directMode = record->directMode && client->lineChosen();
    source.getAlbum = [client](const QString& id) { return client->getAlbum(id); };
    std::optional<AlbumEntity> album =
        co_await AlbumQueries(database).albumDetail(std::move(source), albumId, fromServer && client->lineChosen());
    co_return album;
}

QCoro::Task<std::optional<PlaylistEntity>> listHeaderPlaylist(const ServerRegistry& servers,
                                                              WeakRef<LibraryDatabase> database, QString playlistId)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return std::nullopt;
    std::optional<PlaylistEntity> playlist = co_await storedPlaylist(database, *client, playlistId);
    co_return playlist;
}

QCoro::Task<AlbumMarkResult> markAlbum(const ServerRegistry& servers, QString albumId, int rating,
                                       std::optional<bool> starred)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return AlbumMarkResult{};
    bool accepted = false;
    // The closure is kept in a named variable until runServerAction has finished, because a
    // coroutine lambda reads its captures from the closure object and would lose them if it were
    // destroyed while suspended. `accepted` is captured by reference to carry the server's answer
    // out.
    const std::function<QCoro::Task<>()> call = [client, albumId, rating, starred, &accepted]() -> QCoro::Task<> {
        ItemTarget target;
        target.albumId = ItemId(albumId);
        // A set `starred` takes precedence, and `rating` is then ignored.
        if (!starred)
            accepted = co_await client->setRating(target, rating);
        else if (*starred)
            accepted = co_await client->star(target);
        else
            accepted = co_await client->unstar(target);
    };
    Outcome failure = co_await runServerAction(call);
    // Read before `failure` is moved into the result. A call that completes but is refused gives
    // accepted = false with no failure, which tells it apart from a call that failed.
    const bool completed = failure.isNone();
    co_return AlbumMarkResult{completed && accepted, std::move(failure)};
}

} // namespace vantelo
