/*
 * Reads and writes the playlists, their song entries and the user's own playlist order, which live
 * in the tables song_list, song_list_relation and local_playlist. Most methods pass a lambda to
 * the database's run() and return its task; the lambdas capture their inputs by value, so they do
 * not depend on the caller's references while the task is pending. The tables are cleared by
 * separate calls, and the order of these calls matters where one delete looks up its rows through
 * another table. fetchPlaylistDetail() ties a remote lookup to the stored copy.
 */
#include "store/db/PlaylistQueries.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "model/records/RowId.h"
#include "store/db/LibraryScope.h"
#include "store/db/QueryRows.h"
#include "store/db/RowWrites.h"

namespace vantelo {

using namespace QueryRows;

namespace {

// The table and condition become part of the SQL text, so they must come from code; outside values
// belong in the arguments.
int deleteWhere(QSqlDatabase& db, const QString& table, const QString& where, const QVariantList& arguments)
{
    return SqlStatement(db, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where)
        .exec(arguments)
        .rowsAffected();
}

std::optional<LocalPlaylistOrder> readLocalOrder(QSqlDatabase& db, const QString& playlistKey)
{
    SqlStatement query(db, QStringLiteral("SELECT * FROM local_playlist WHERE _id = ?"));
    query.exec({playlistKey});
    return first(query, localPlaylistFromRow);
}

} // namespace

// Gives nothing when no database is open, where the other writes fail with an exception. The
// playlist is copied into the lambda before the co_await, since the reference may no longer be
// valid once the coroutine has been suspended.
QCoro::Task<std::optional<qint64>> PlaylistQueries::saveSongList(const PlaylistEntity& playlist)
{
    LibraryDatabase* database = openDatabase();
    if (!database)
        co_return std::nullopt;
    // Named, not a temporary: GCC 12 destroys temporaries of a co_await expression twice.
    auto insert = database->run([playlist](QSqlDatabase& db) {
        return insertRow(db, QStringLiteral("song_list"), playlistToRow(playlist), ConflictRule::replace);
    });
    co_return co_await std::move(insert);
}

// Not a coroutine itself: an exception from database() leaves this call directly and does not wait
// in the returned task. The same holds for the other methods that simply return run().
QCoro::Task<> PlaylistQueries::saveSongLists(const QList<PlaylistEntity>& playlists)
{
    return database().run([playlists](QSqlDatabase& db) {
        insertAll(db, QStringLiteral("song_list"), playlists, playlistToRow, ConflictRule::replace);
    });
}

// Matches on _id, the primary key, so at most one row changes.
QCoro::Task<int> PlaylistQueries::updateSongList(const PlaylistEntity& playlist)
{
    return database().run([playlist](QSqlDatabase& db) {
        return updateRows(db, QStringLiteral("song_list"), playlistToRow(playlist), QStringLiteral("_id = ?"),
                          {playlist.rowId});
    });
}

// Deletes from song_list alone. The playlist's song entries have their own call,
// deleteRelationsOfSongList(), which needs only the key and so can run before or after this one.
QCoro::Task<int> PlaylistQueries::deleteSongList(const QString& playlistKey)
{
    return database().run([playlistKey](QSqlDatabase& db) {
        return deleteWhere(db, QStringLiteral("song_list"), QStringLiteral("_id = ?"), {playlistKey});
    });
}

// Without a section the condition covers the whole server. deleteRelationsOfServer() has to run
// before this, because it finds its playlists through the rows deleted here.
QCoro::Task<int> PlaylistQueries::deleteSongListsOfServer(const QString& serverId, const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments;
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        return deleteWhere(db, QStringLiteral("song_list"), scope, arguments);
    });
}

QCoro::Task<QList<PlaylistEntity>> PlaylistQueries::querySongListsOfServer(const QString& serverId,
                                                                          const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments;
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        SqlStatement query(db, QStringLiteral("SELECT * FROM song_list WHERE ") + scope);
        query.exec(arguments);
        return all(query, playlistFromRow);
    });
}

// Works on a copy and overwrites its localOrder in either case: a playlist without a row in
// local_playlist comes back with no order, even if the one passed in had one.
QCoro::Task<PlaylistEntity> PlaylistQueries::attachLocalPlaylist(const PlaylistEntity& playlist)
{
    return database().run([playlist](QSqlDatabase& db) {
        PlaylistEntity attached = playlist;
        attached.localOrder = readLocalOrder(db, playlist.rowId);
        return attached;
    });
}

// An empty result has two meanings: the lookup found no playlist and the stored row was deleted,
// or something threw and the error was logged. When the lookup itself throws, the stored row stays
// as it was. The function and the strings are taken by value so that the coroutine keeps them
// across its suspensions.
QCoro::Task<std::optional<PlaylistEntity>> PlaylistQueries::fetchPlaylistDetail(
    std::function<QCoro::Task<std::optional<Playlist>>(const QString& itemId)> getPlaylist, QString serverType,
    QString serverId, QString itemId)
{
    std::exception_ptr error;
    try {
        const std::optional<Playlist> playlist = co_await getPlaylist(itemId);
        if (!playlist) {
            // The key is derived from kind, server id and item id by the same function that
            // buildPlaylistEntity() uses, so it names the row an earlier fetch saved under the
            // same three values.
            const QString rowKey = rowIdFor(serverType, serverId, itemId);
            co_await deleteSongList(rowKey);
            co_return std::nullopt;
        }
        const PlaylistEntity entity = buildPlaylistEntity(*playlist);
        // The result is not looked at: with no open database nothing is saved, yet the caller
        // still gets the fetched playlist.
        co_await saveSongList(entity);
        co_return entity;
    } catch (...) {
        error = std::current_exception();
    }
    logError(QStringLiteral("playlistDetailExt error: ") + errorText(error));
    co_return std::nullopt;
}

// The key is playlist and remove id, so an entry with a known pair replaces the stored one, while
// the playlist's other entries stay. Entries that are gone must be deleted separately.
QCoro::Task<> PlaylistQueries::saveSongListRelations(const QList<SongListRelation>& relations)
{
    return database().run([relations](QSqlDatabase& db) {
        insertAll(db, QStringLiteral("song_list_relation"), relations, songListRelationToRow, ConflictRule::replace);
    });
}

// Relations carry no server id, so the playlists are looked up in song_list, whose rows must still
// be there: once they are deleted the subquery is empty and no relation goes. Covers the server's
// playlists in every section.
QCoro::Task<int> PlaylistQueries::deleteRelationsOfServer(const QString& serverId)
{
    return database().run([serverId](QSqlDatabase& db) {
        return deleteWhere(db, QStringLiteral("song_list_relation"),
                           QStringLiteral("song_list_id in (select _id from song_list where server_id = ?)"), {serverId});
    });
}

QCoro::Task<int> PlaylistQueries::deleteRelationsOfSongList(const QString& playlistKey)
{
    return database().run([playlistKey](QSqlDatabase& db) {
        return deleteWhere(db, QStringLiteral("song_list_relation"), QStringLiteral("song_list_id = ?"), {playlistKey});
    });
}

// Removes the songs from all playlists, as no playlist is named in the condition. The keys go in
// chunks because SQLite limits the bound values of a statement, and the counts of the chunks are
// added up.
QCoro::Task<int> PlaylistQueries::deleteRelationsOfSongs(const QStringList& songKeys)
{
    return database().run([songKeys](QSqlDatabase& db) {
        int deleted = 0;
        SqlTransaction transaction(db);
        forEachChunk(songKeys, [&](const QStringList& chunk) {
            deleted += deleteWhere(db, QStringLiteral("song_list_relation"),
                                   QStringLiteral("song_id in (") + placeholders(chunk.size()) + QLatin1Char(')'),
                                   asArguments(chunk));
        });
        // One transaction spans the chunks, so their deletes take effect together here.
        transaction.commit();
        return deleted;
    });
}

// A remove id is unique only within its playlist, so the playlist key must stay in the condition;
// the same id may stand for another song elsewhere. That key is bound first in every chunk, which
// makes one value more than the chunk holds.
QCoro::Task<int> PlaylistQueries::deleteRelationsByRemoveIds(const QString& playlistKey, const QStringList& removeIds)
{
    return database().run([playlistKey, removeIds](QSqlDatabase& db) {
        int deleted = 0;
        SqlTransaction transaction(db);
        forEachChunk(removeIds, [&](const QStringList& chunk) {
            deleted += deleteWhere(db, QStringLiteral("song_list_relation"),
                                   QStringLiteral("song_list_id = ? and remove_id in (") + placeholders(chunk.size())
                                       + QLatin1Char(')'),
                                   QVariantList{playlistKey} + asArguments(chunk));
        });
        transaction.commit();
        return deleted;
    });
}

// Both ends belong to the range, and a first id above the last gives an empty list. Text that does
// not begin with a number counts as 0 in the comparison.
QCoro::Task<QList<SongListRelation>> PlaylistQueries::querySongListRelationRange(const QString& playlistKey,
                                                                                qint64 firstRemoveId,
                                                                                qint64 lastRemoveId)
{
    return database().run([=](QSqlDatabase& db) {
        // "+ 0" compares the text column as a number.
        SqlStatement query(db, QStringLiteral("SELECT * FROM song_list_relation WHERE song_list_id = ? and "
                                              "remove_id + 0 >= ? and remove_id + 0 <= ? ORDER BY remove_id asc"));
        query.exec({playlistKey, firstRemoveId, lastRemoveId});
        return all(query, songListRelationFromRow);
    });
}

// A song may be in a playlist under several remove ids; "distinct" makes such a playlist appear
// once.
QCoro::Task<QStringList> PlaylistQueries::queryPlaylistIdsOfSong(const QString& songKey)
{
    return database().run([songKey](QSqlDatabase& db) {
        SqlStatement query(db, QStringLiteral("select distinct song_list_id from song_list_relation where song_id = ?"));
        query.exec({songKey});
        QStringList keys;
        while (query.next())
            keys << query.query().value(0).toString();
        return keys;
    });
}

// Replaces by playlist key and leaves the rows of playlists not in the list alone. The table does
// not require order_index to be unique, so two playlists can end up with the same position.
QCoro::Task<> PlaylistQueries::saveLocalPlaylistOrder(const QList<LocalPlaylistOrder>& orders)
{
    return database().run([orders](QSqlDatabase& db) {
        insertAll(db, QStringLiteral("local_playlist"), orders, localPlaylistToRow, ConflictRule::replace);
    });
}

QCoro::Task<std::optional<LocalPlaylistOrder>> PlaylistQueries::queryLocalPlaylistById(const QString& playlistKey)
{
    return database().run([playlistKey](QSqlDatabase& db) { return readLocalOrder(db, playlistKey); });
}

// Clears the user's order only; the playlists themselves are in song_list and stay.
QCoro::Task<int> PlaylistQueries::deleteAllLocalPlaylists()
{
    return database().run(
        [](QSqlDatabase& db) { return SqlStatement(db, QStringLiteral("DELETE FROM local_playlist")).exec().rowsAffected(); });
}

} // namespace vantelo
