/*
 * Sends star or unstar requests one by one, collects the accepted ids and passes just those to
 * recordLocally. There the rows are written first, then the queue's song and the event are filled
 * from the database, so both show the new state.
 */
#include "library/actions/FavouriteSongs.h"

#include "core/bus/AppEventBus.h"
#include "library/actions/ActionMessages.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"


namespace vantelo {

namespace {

// Writes the accepted songs' starred state and refreshes what shows them.
QCoro::Task<> recordLocally(WeakRef<LibraryDatabase> database, PlayerController& player, bool star, QStringList itemIds,
                            QString serverId, bool notify)
{
    SongQueries songs(database);
    for (const QString& itemId : itemIds) {
        if (star)
            co_await songs.starSongRow(itemId, serverId);
        else
            co_await songs.unstarSongRow(itemId, serverId);
    }
    // Has to follow the writes: the queue song is read from the database and would otherwise keep
    // the old star.
    if (const QueueSong* current = player.currentSong(); current && itemIds.contains(current->itemId.text()))
        co_await player.queryQueueSongFromDb();
    if (notify) {
        const QList<SongEntity> changed = co_await songs.querySongsByServerItemIds(serverId, itemIds);
        player.bus().publishEvent(LibraryItemsUpdatedEvent{QList<Song>(changed.begin(), changed.end()), std::nullopt, std::nullopt});
    }
}

} // namespace

QCoro::Task<WithOutcome<bool>> markSongsFavourite(const ServerRegistry& registry, WeakRef<LibraryDatabase> database,
                                                  PlayerController& player, bool star, QStringList songIds,
                                                  bool notify, bool failureToast, StepProgress progress)
{
    MusicServerApi* api = currentServerEntry(registry);
    if (!api)
        co_return {false, Outcome::warning(msg::notConnectedToMusicService.text())};
    // Fixed before the first request, so the rows are written under the server that accepted the
    // songs.
    const QString serverId = api->config().id();
    const qsizetype count = songIds.size();

    QStringList accepted;
    // An empty list starts out as refused, which skips the loop and answers false.
    bool refused = count == 0;
    // With songs A, B and C and B refused, `accepted` holds A, and C is not sent.
    for (qsizetype i = 0; i < count && !refused; ++i) {
        // The index is zero-based: three songs report (0, 3), (1, 3) and (2, 3).
        if (count > 1 && progress)
            progress(i, count);
        const ItemTarget target{ItemId(songIds.at(i)), std::nullopt, std::nullopt};
        bool done = false;
        if (star)
            done = co_await api->star(target);
        else
            done = co_await api->unstar(target);
        if (done)
            accepted.append(songIds.at(i));
        else
            refused = true;
    }
    // Songs the server accepted stay marked there, so the local copy follows
    // them even when a later song was refused.
    if (!accepted.isEmpty())
        co_await recordLocally(database, player, star, accepted, serverId, notify);
    // Both flags are needed for the message; otherwise the caller gets a bare false.
    if (refused)
        co_return {false, notify && failureToast ? Outcome::info(msg::operationFailed.text()) : Outcome::none()};
    co_return {true, Outcome::none()};
}

} // namespace vantelo
