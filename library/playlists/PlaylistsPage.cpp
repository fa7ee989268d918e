/*
 * Loads the playlists page's data from the current server and removes entries from playlists.
 * load() publishes in stages, so the list is available before the slower counts, which need a
 * request per playlist. The removal functions share no state with the page model.
 * removePlaylistEntries refreshes the stored entries, has the server make the change, through
 * removeAudioStationPlaylistSongs for that server type, and deletes the stored entries last, once
 * the server has accepted.
 */
#include "library/playlists/PlaylistsPage.h"

#include "core/settings/SortTypeSettings.h"
#include "library/lists/ListRequests.h"
#include "library/playlists/PlaylistSongs.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"

#include <algorithm>

namespace vantelo {

PlaylistsPageModel::PlaylistsPageModel(const ServerRegistry& servers, LibraryDatabase& database,
                                       SectionHolder<SortTypeSettings>& sortTypes, QObject* parent)
    : QObject(parent), m_servers(servers), m_database(database), m_sortTypes(sortTypes)
{
}

QCoro::Task<> PlaylistsPageModel::load()
{
    // Holding the record keeps its client alive across the waits.
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return;
    // Taken before the first wait and passed to each one below, because the code after a wait
    // writes members of this model.
    const LifeGuard guard = m_lifetime.guard();

    QList<PlaylistEntity> all = co_await guarded(guard, playlistsExt(*client, m_database));
    // Playlists defined by rules are dropped before anything is shown, so the count loop below
    // never asks for them either.
    all.removeIf([](const PlaylistEntity& playlist) { return playlist.rules.has_value(); });
    m_playlists = all;
    emit changed();

    SongsRequest favourites;
    // Only the total of the answer is used, so a page of one song is enough.
    favourites.count = 1;
    favourites.filters = {ListFilter{FilterType::favorite, true}};
    const PagedResult<SongEntity> starred = co_await guarded(guard, songsExt(*client, m_database, favourites));
    m_favouriteCount = starred.total;
    emit changed();

    const QList<SortType> order{m_sortTypes.get().songListSongSortType};
    // The loop runs over the local copy, so it stays valid if another load() replaces m_playlists
    // during a wait. Changes to this copy do not reach the shown list by themselves.
    for (PlaylistEntity& playlist : all) {
        if (playlist.songCount != 0)
            continue;
        const PagedResult<SongEntity> first =
            co_await guarded(guard, songsInPlaylist(*client, m_database, playlist.itemId, playlist.name, 1, order));
        // Tests whether a total was given, not whether it is zero: a total of 0 is still written,
        // while a missing one leaves the row alone.
        if (!first.total)
            continue;
        playlist.songCount = *first.total;
        co_await guarded(guard, PlaylistQueries(m_database).updateSongList(playlist));
        // Looked up by row id after the waits, since the shown list may have changed meanwhile and
        // the playlist may be gone from it.
        const auto shown = std::find_if(m_playlists.begin(), m_playlists.end(),
                                        [&](const PlaylistEntity& p) { return p.rowId == playlist.rowId; });
        if (shown != m_playlists.end())
            shown->songCount = playlist.songCount;
    }
    emit changed();
}

QCoro::Task<bool> removeAudioStationPlaylistSongs(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                  QString playlistId, QStringList removeIds)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return false;
    qint64 first = -1;
    qint64 last = -1;
    // Finds the lowest and highest numeric id. For "7", "x", "4" the first becomes 7, "x" is
    // skipped, then 4 lowers it, giving the run 4 to 7.
    for (const QString& id : removeIds) {
        bool numeric = false;
        const qint64 value = id.toLongLong(&numeric);
        if (!numeric)
            continue;
        last = std::max(last, value);
        first = first < 0 ? value : std::min(first, value);
    }
    // Still -1 when no id was numeric; position 0 is a valid id and passes.
    if (last < 0)
        co_return false;

    // The replacement is built from these stored entries, so they must match the server's
    // playlist; removePlaylistEntries refreshes them before calling this.
    const QList<SongListRelation> run =
        co_await PlaylistQueries(database).querySongListRelationRange(playlistKeyOf(*client, playlistId), first, last);
    SongQueries songs(database);
    QStringList kept;
    for (const SongListRelation& entry : run) {
        if (removeIds.contains(entry.removeId))
            continue;
        // Entries name the song by its row key; the server knows it by its item id.
        const QList<SongEntity> song = co_await songs.querySongsWithLocalStateWhere(QStringLiteral("_id"), entry.songRowKey.text());
        if (!song.isEmpty())
            kept.append(song.first().id);
    }
    PlaylistUpdate update;
    update.playlistId = playlistId;
    update.itemIdsToAdd = idsOf<ItemId>(kept);
    // The range takes the start and the number of stored entries in the run. Removing 4 and 7 from
    // a stored run of 4, 5, 6, 7 replaces four entries from 4 on with the songs of 5 and 6.
    update.replacedRange = PlaylistRange{first, qint64(run.size())};
    co_return co_await client->updatePlaylist(update);
}

QCoro::Task<bool> removePlaylistEntries(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                        AppEventBus& bus,
                                        QString playlistId, QStringList removeIds)
{
    if (!currentServerEntry(servers))
        co_return false;
    QCoro::Task<> refresh = refreshPlaylistAfterEdit(servers, database, bus, playlistId);
    co_await std::move(refresh);
    // The client is looked up again: the refresh may have outlived a server switch.
    MusicServerApi* client = currentServerEntry(servers);
    if (!client)
        co_return false;
    // Computed from the client looked up after the refresh, so the key belongs to the same server
    // that receives the change.
    const QString key = playlistKeyOf(*client, playlistId);
    bool removed = false;
    if (client->serverType() == MusicServerType::audioStation) {
        QCoro::Task<bool> rewrite = removeAudioStationPlaylistSongs(servers, database, playlistId, removeIds);
        removed = co_await std::move(rewrite);
    } else {
        PlaylistUpdate update;
        update.playlistId = playlistId;
        update.entryIdsToRemove = removeIds;
        QCoro::Task<bool> request = client->updatePlaylist(update);
        removed = co_await std::move(request);
    }
    if (!removed)
        co_return false;
    // Reached only after the server accepted; a refusal or an exception leaves the stored entries
    // as they were.
    QCoro::Task<int> forget = PlaylistQueries(database).deleteRelationsByRemoveIds(key, removeIds);
    co_await std::move(forget);
    co_return true;
}

} // namespace vantelo
