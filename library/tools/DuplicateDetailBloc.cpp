/*
 * Holds the rated copies of one song and follows their deletion. A load event fetches the copies
 * and their playlist counts, passes both to rateDuplicates and emits the result; a deletion seen
 * on the bus comes back as an update event carrying the shortened list. Every handler starts from
 * the current state and changes only its own part, so the details and the set of copied ids do not
 * overwrite each other.
 */
#include "library/tools/DuplicateDetailBloc.h"

#include "core/bus/AppEventBus.h"
#include "model/events/AppEvents.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"

namespace vantelo {

QString LoadDuplicateDetailEvent::toString() const
{
    return QStringLiteral("LoadDuplicateDetailEvent{songIds: ") + printed(songIds) + u'}';
}

QString CopyDuplicateDeleteCommandEvent::toString() const
{
    return QStringLiteral("CopyDuplicateDeleteCommandEvent{itemId: ") + itemId + u'}';
}

QString UpdateDuplicateDetailEvent::toString() const
{
    return QStringLiteral("UpdateDuplicateDetailEvent{details: ") + printed(details) + u'}';
}

QString DuplicateDetailState::toString() const
{
    if (!updated)
        return QStringLiteral("DuplicateDetailInitial");
    return QStringLiteral("DuplicateDetailUpdated{details: ") + printed(details) + u'}';
}

QCoro::Task<QList<SongEntity>> duplicateCopies(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                               QStringList itemIds)
{
    // The server is looked up when the task runs, so the same ids can give other songs after a
    // change of server.
    const ServerConfigPtr record = currentServerRecord(servers);
    const QString serverId = record ? record->id() : QString();
    co_return co_await SongQueries(database).querySongsByServerItemIds(serverId, itemIds);
}

DuplicateDetailBloc::DuplicateDetailBloc(const ServerRegistry& servers, LibraryDatabase& database, AppEventBus& bus,
                                         QObject* parent)
    : Bloc(QStringLiteral("DuplicateDetailBloc: "), DuplicateDetailState{}, parent), m_servers(servers),
      m_database(database)
{
    on<LoadDuplicateDetailEvent>([this](const LoadDuplicateDetailEvent& event) { return onLoad(event); });
    on<CopyDuplicateDeleteCommandEvent>([this](const CopyDuplicateDeleteCommandEvent& event) {
        DuplicateDetailState next = state();
        next.updated = true;
        // Only the id is recorded here; building the command and putting it on the clipboard are
        // not part of this handler. Repeating an id changes nothing, as the ids form a set.
        next.copiedItemIds.insert(event.itemId);
        emitState(std::move(next));
    });
    on<UpdateDuplicateDetailEvent>([this](const UpdateDuplicateDetailEvent& event) {
        DuplicateDetailState next = state();
        next.updated = true;
        next.details = event.details;
        emitState(std::move(next));
    });
    bus.eventsOfType<SongsDeletedEvent>().listen(this, [this](const SongsDeletedEvent& event) {
        if (event.itemIds.isEmpty())
            return;
        // The remaining copies keep their order and their reasons; they are not rated again. If
        // the sole highest bitrate is deleted, no other copy gains that reason until the next
        // load.
        QList<DuplicateDetail> rest = state().details;
        rest.removeIf([&event](const DuplicateDetail& detail) { return event.itemIds.contains(detail.itemId); });
        // Sent even when none of the deleted ids was in the list, which then arrives unchanged.
        add(UpdateDuplicateDetailEvent{std::move(rest)});
    });
}

QCoro::Task<> DuplicateDetailBloc::onLoad(LoadDuplicateDetailEvent event)
{
    const QList<SongEntity> songs = co_await guarded(duplicateCopies(m_servers, m_database, event.songIds));
    QList<int> playlistCounts;
    PlaylistQueries playlists(m_database);
    // One query per song, awaited in turn, so that playlistCounts[i] belongs to songs[i] as
    // rateDuplicates expects.
    for (const SongEntity& song : songs) {
        const QStringList ids = co_await guarded(playlists.queryPlaylistIdsOfSong(song.rowId));
        playlistCounts << int(ids.size());
    }
    // Taken after the last await, so it carries the copied ids as they are now and not as they
    // were when loading began.
    DuplicateDetailState next = state();
    next.updated = true;
    next.details = rateDuplicates(songs, playlistCounts);
    emitState(std::move(next));
}

} // namespace vantelo
