#pragma once

#include "store/db/LibraryQueries.h"
#include "store/db/PlaylistRows.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace vantelo {

// Playlists (table song_list), their entries (song_list_relation) and the
// user's own playlist order (local_playlist). Playlists are keyed by their row
// key (server type, server id, item id); entries point at that key.
class PlaylistQueries : public LibraryQueries {
public:
    using LibraryQueries::LibraryQueries;

    // Inserts or replaces the playlist; none, writing nothing, while the
    // database is not open.
    QCoro::Task<std::optional<qint64>> saveSongList(const PlaylistEntity& playlist);
    // Inserts or replaces every playlist in one transaction.
    QCoro::Task<> saveSongLists(const QList<PlaylistEntity>& playlists);
    // Rewrites the stored row of the playlist's key; returns the rows changed.
    QCoro::Task<int> updateSongList(const PlaylistEntity& playlist);
    QCoro::Task<int> deleteSongList(const QString& playlistKey);
    QCoro::Task<int> deleteSongListsOfServer(const QString& serverId, const std::optional<QString>& sectionId);
    QCoro::Task<QList<PlaylistEntity>> querySongListsOfServer(const QString& serverId,
                                                              const std::optional<QString>& sectionId);
    // The playlist with its local_playlist row attached (when there is one).
    QCoro::Task<PlaylistEntity> attachLocalPlaylist(const PlaylistEntity& playlist);
    // Asks the server for the playlist (`getPlaylist` with its item id): when
    // it answers none the stored row is deleted and none returned, otherwise
    // the answer is stored and returned. A failure is logged as
    // "playlistDetailExt error: " and answered with none.
    QCoro::Task<std::optional<PlaylistEntity>> fetchPlaylistDetail(
        std::function<QCoro::Task<std::optional<Playlist>>(const QString& itemId)> getPlaylist, QString serverType,
        QString serverId, QString itemId);

    // Entries.
    QCoro::Task<> saveSongListRelations(const QList<SongListRelation>& relations);
    QCoro::Task<int> deleteRelationsOfServer(const QString& serverId);
    QCoro::Task<int> deleteRelationsOfSongList(const QString& playlistKey);
    QCoro::Task<int> deleteRelationsOfSongs(const QStringList& songKeys);
    QCoro::Task<int> deleteRelationsByRemoveIds(const QString& playlistKey, const QStringList& removeIds);
    // Entries whose remove id lies numerically between the two, in remove id order.
    QCoro::Task<QList<SongListRelation>> querySongListRelationRange(const QString& playlistKey, qint64 firstRemoveId,
                                                                    qint64 lastRemoveId);
    // The keys of the playlists holding the song.
    QCoro::Task<QStringList> queryPlaylistIdsOfSong(const QString& songKey);

    // The user's playlist order.
    QCoro::Task<> saveLocalPlaylistOrder(const QList<LocalPlaylistOrder>& orders);
    QCoro::Task<std::optional<LocalPlaylistOrder>> queryLocalPlaylistById(const QString& playlistKey);
    QCoro::Task<int> deleteAllLocalPlaylists();
};

} // namespace vantelo
