/*
 * Reads and edits playlists of a music server while keeping a local copy in the library database.
 * Reads ask the server when a line is chosen, store what it answers and return it; without a line,
 * or after a logged error, they answer from the stored copy. Adding songs goes to the server
 * alone, and refreshPlaylistAfterEdit is the separate step that brings the playlist up to date and
 * announces it on the event bus. Stored playlists and their entries are found by the key from
 * playlistKeyOf, not by the server's bare playlist id.
 */
#include "library/playlists/PlaylistSongs.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "model/outcome/Outcome.h"
#include "library/actions/ActionMessages.h"
#include "server/core/addresses/AddressMessages.h"
#include "library/lists/ListRequests.h"
#include "library/lists/PageWalk.h"
#include "model/events/AppEvents.h"
#include "model/lists/SortTypeRules.h"
#include "model/records/RowId.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/PlaylistSongQueries.h"

#include <algorithm>

namespace vantelo {

namespace {

const Message kAddedSuccessfully{"addedSuccessfully", "添加成功", "添加成功", "Agregado con éxito",
                                 "Added successfully"};

// Reduces the requested sorts to the one that is used. Random wins wherever it stands, so idAsc
// followed by random gives random; otherwise the first counts. The list must not be empty, because
// first() has no fallback.
SortType playlistSortOf(const QList<SortType>& sorts)
{
    return sorts.contains(SortType::random) ? SortType::random : sorts.first();
}

QCoro::Task<PagedResult<Song>> fetchPlaylistSongs(WeakRef<MusicServerApi> client, QString playlistId, int count,
                                                  SortType sort, qint64 page)
{
    const QList<SortCriterion> criteria{serverSortOf(sort)};
    // A positive count asks for that one page. With 0 or less, the page argument is ignored and
    // the playlist is walked in pages of kSongsPerServerPage.
    if (count > 0) {
        PlaylistSongsQuery query{playlistId, int(page), count, criteria};
        co_return co_await client->getPlaylistSongs(std::move(query));
    }
    // Capturing the client by reference is sound because the walk is awaited inside this
    // coroutine, whose frame holds the client until it ends.
    auto fetch = [&client, playlistId, criteria](int number) {
        return client->getPlaylistSongs(PlaylistSongsQuery{playlistId, number, kSongsPerServerPage, criteria});
    };
    auto keep = [](QList<Song>& kept, const QList<Song>& more) {
        kept.append(more);
        return false;
    };
    QCoro::Task<PagedResult<Song>> walk = walkPages<Song>(fetch, keep);
    co_return co_await std::move(walk);
}

} // namespace

// The stored playlist of the current server, without asking the server.
QCoro::Task<std::optional<PlaylistEntity>> storedPlaylist(WeakRef<LibraryDatabase> database,
                                                          WeakRef<const MusicServerApi> client,
                                                          QString playlistId)
{
    const QString key = playlistKeyOf(*client, playlistId);
    // Passes no section, whereas playlistsExt passes the selected one; the playlist is then picked
    // from the answer by its key.
    const QList<PlaylistEntity> stored = co_await PlaylistQueries(database).querySongListsOfServer(
        client->config().id(), std::nullopt);
    const auto found = std::find_if(stored.cbegin(), stored.cend(),
                                    [&](const PlaylistEntity& playlist) { return playlist.rowId == key; });
    co_return found != stored.cend() ? std::optional<PlaylistEntity>(*found) : std::nullopt;
}

// Combines the server's type and id with the playlist id. Code that stores or looks up playlist
// entries must use this same key, or it will miss the rows written elsewhere.
QString playlistKeyOf(const MusicServerApi& client, const QString& playlistId)
{
    return rowIdFor(serverTypeName(client.serverType()), client.config().id(), playlistId);
}

QCoro::Task<PagedResult<SongEntity>> songsInPlaylist(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                     QString playlistId, QString playlistName, int count,
                                                     QList<SortType> sorts, qint64 page)
{
    // Chosen once, so the server request and the local fallback use the same order.
    const SortType sort = playlistSortOf(sorts);
    if (client->lineChosen()) {
        try {
            PagedResult<Song> answer = co_await fetchPlaylistSongs(client, playlistId, count, sort, page);
            // The songs are stored before the entries that refer to them, and the entries take
            // their row ids from the stored result.
            QList<SongEntity> songs = co_await storeServerSongs(database, answer.items);
            // A page's entries take their places from the page's first position on.
            const qint64 first = count > 0 ? (answer.page - 1) * answer.pageSize : 0;
            const QString key = playlistKeyOf(*client, playlistId);
            QList<SongListRelation> entries;
            for (qsizetype i = 0; i < songs.size(); ++i) {
                const SongEntity& song = songs.at(i);
                // A song without a removeId gets no entry, but i still advances, so the others
                // keep their true positions: with first at 100, the song at index 2 is stored at
                // 102.
                if (song.removeId)
                    entries.append(SongListRelation{key, playlistName, RowKey(song.rowId), song.title, first + i,
                                                    *song.removeId});
            }
            co_await PlaylistSongQueries(database).replaceEntriesFrom(key, first, entries);
            PagedResult<SongEntity> result;
            result.items = std::move(songs);
            result.total = answer.total;
            result.page = answer.page;
            result.pageSize = answer.pageSize;
            co_return result;
        } catch (...) {
            // The catch covers the database steps as well as the request, and both end in the
            // local page. The fallback stands after the block because a coroutine cannot await
            // inside a handler.
            logError(QStringLiteral("songsInPlaylist error: ") + errorText(std::current_exception()));
        }
    }
    co_return co_await localPlaylistSongsPage(client, database, playlistId, count, page, sort);
}

// Answers purely from the database, limited by the server's id and its selected section.
// songsInPlaylist ends here when the server gave no usable answer.
QCoro::Task<PagedResult<SongEntity>> localPlaylistSongsPage(WeakRef<MusicServerApi> client,
                                                            WeakRef<LibraryDatabase> database,
                                                            QString playlistId, int count, qint64 page,
                                                            SortType sort)
{
    co_return co_await PlaylistSongQueries(database).localPlaylistSongsPage(
        playlistKeyOf(*client, playlistId), client->config().id(), client->config().selectedSectionKey, count, page,
        sort);
}

QCoro::Task<QList<PlaylistEntity>> playlistsExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database)
{
    PlaylistQueries playlists(database);
    const QString serverId = client->config().id();
    const std::optional<QString> section = client->config().selectedSectionKey;
    // Separates two cases that an empty list would blur: a server that answered with no playlists
    // gives an empty result, while no answer at all leads to the stored playlists.
    std::optional<QList<PlaylistEntity>> answered;
    if (client->lineChosen()) {
        try {
            const PagedResult<Playlist> answer = co_await client->getPlaylists(0);
            QList<PlaylistEntity> entities;
            for (const Playlist& playlist : answer.items)
                entities.append(buildPlaylistEntity(playlist));
            // Runs after the server has answered, so a failed request leaves the stored playlists
            // in place. Clearing them first also drops those that no longer exist on the server.
            co_await playlists.deleteSongListsOfServer(serverId, section);
            if (!entities.isEmpty())
                co_await playlists.saveSongLists(entities);
            answered = std::move(entities);
        } catch (...) {
            logError(QStringLiteral("playlistsExt error: ") + errorText(std::current_exception()));
        }
    }
    QList<PlaylistEntity> list;
    if (answered)
        list = std::move(*answered);
    else
        list = co_await playlists.querySongListsOfServer(serverId, section);
    // Must come before the sort, which reads the localOrder attached here.
    for (PlaylistEntity& playlist : list)
        playlist = co_await playlists.attachLocalPlaylist(playlist);
    auto orderOf = [](const PlaylistEntity& playlist) {
        return playlist.localOrder ? std::optional<qint64>(playlist.localOrder->orderIndex) : std::nullopt;
    };
    // Stable, so playlists that compare as equal keep the order in which the server or the
    // database gave them.
    std::stable_sort(list.begin(), list.end(), [&](const PlaylistEntity& a, const PlaylistEntity& b) {
        return comparePlaylists(a, orderOf(a), b, orderOf(b)) < 0;
    });
    co_return list;
}

// Adds the songs with a single update and answers both whether it worked and whether a request
// could go out at all. The local copy is not changed by the update itself;
// refreshPlaylistAfterEdit does that afterwards.
QCoro::Task<WithOutcome<PlaylistAdd>> addSongsToPlaylist(const ServerRegistry& servers,
                                                         WeakRef<LibraryDatabase> database, QStringList songIds,
                                                         QString playlistId, QString playlistName, bool skipDuplicates,
                                                         BusyScope busy)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return {{}, Outcome::warning(msg::notConnectedToMusicService.text())};
    QStringList kept = songIds;
    if (skipDuplicates) {
        const QList<SortType> byId{SortType::idAsc};
        // A count of 0 fetches the whole playlist, so duplicates are found beyond the first page
        // too. If the server cannot answer, the comparison uses the stored copy.
        const PagedResult<SongEntity> present =
            co_await songsInPlaylist(*client, database, playlistId, playlistName, 0, byId);
        for (const SongEntity& song : present.items) {
            // Drops each occurrence of the id: adding a, b, a to a playlist that holds a leaves b.
            // An id repeated in the request but absent from the playlist stays repeated.
            if (kept.removeAll(song.id) > 0)
                appLog(QStringLiteral("跳过重复歌曲 ") + song.title);
        }
    }
    bool added = false;
    // Without a chosen line the client sends nothing.
    const bool asked = client->lineChosen();
    {
        // The inner block ends the busy state before any outcome is returned.
        const std::shared_ptr<void> adding = busyWhile(busy);
        try {
            PlaylistUpdate update;
            update.playlistId = playlistId;
            update.itemIdsToAdd = idsOf<ItemId>(kept);
            added = co_await client->updatePlaylist(std::move(update));
        } catch (...) {
            logError(QStringLiteral("updatePlaylist error: ") + errorText(std::current_exception()));
        }
    }
    // A thrown error and a plain refusal both arrive here with added still false; asked tells the
    // caller whether a line was there to send on.
    if (!added)
        co_return {{false, asked}, Outcome::error(msg::addFailed.text())};
    co_return {{true, asked}, Outcome::success(kAddedSuccessfully.text())};
}

// Reloads one playlist after an edit and publishes it. Without a server, or when the playlist is
// not found, it ends without an event.
QCoro::Task<> refreshPlaylistAfterEdit(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                       AppEventBus& bus,
                                       QString playlistId)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return;
    std::optional<PlaylistEntity> playlist;
    if (client->lineChosen()) {
        std::function<QCoro::Task<std::optional<Playlist>>(const QString&)> getPlaylist =
            [client](const QString& itemId) { return client->getPlaylist(itemId); };
        playlist = co_await PlaylistQueries(database).fetchPlaylistDetail(
            getPlaylist, serverTypeName(client->serverType()), client->config().id(), playlistId);
    } else {
        playlist = co_await storedPlaylist(database, *client, playlistId);
    }
    if (!playlist)
        co_return;
    if (!record->directMode) {
        const QList<SortType> byId{SortType::idAsc};
        // A page of one song is enough, because the answer also carries the total. A playlist
        // reported with 0 songs but a total of 12 is corrected to 12 and saved; a non-zero count
        // is left as it is.
        const PagedResult<SongEntity> first =
            co_await songsInPlaylist(*client, database, playlistId, playlist->name, 1, byId);
        if (playlist->songCount == 0 && first.total) {
            playlist->songCount = *first.total;
            co_await PlaylistQueries(database).updateSongList(*playlist);
        }
    }
    // Published last, so that listeners receive the corrected song count.
    bus.publishEvent(PlaylistChangedEvent{*playlist, OperationType::add});
}

} // namespace vantelo
