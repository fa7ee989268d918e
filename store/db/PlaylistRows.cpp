/*
 * Converts playlists, playlist entries and the user's playlist order between structs and database
 * rows. The writers pair a fixed column list with a value list by position, ready for the insert
 * and update helpers, so a new column needs its value at the same place in the second list. The
 * readers look columns up by name, so the column order of a select does not matter to them.
 */
#include "store/db/PlaylistRows.h"

#include "model/records/ModelDates.h"
#include "model/records/RowId.h"

namespace vantelo {

using namespace RowEncoding;

RowValues playlistToRow(const PlaylistEntity& playlist)
{
    // Built once and the same for every playlist. insertEach takes the column names from its first
    // row alone, so a missing optional value has to go in as NULL; leaving its column out would
    // shift the values of a batch.
    static const QStringList columns = {"_id",      "server_type", "server_id", "section_id", "item_id",
                                        "name",     "cover_art_id", "songCount", "duration",  "rules",
                                        "public",   "comment",     "owner",     "create_time", "update_time",
                                        "sync_id"};
    return {columns,
            {playlist.rowId, playlist.type, playlist.serverId, playlist.sectionId, playlist.itemId, playlist.name,
             orNull(playlist.coverArtId), playlist.songCount, playlist.duration, orNull(playlist.rules),
             flag(playlist.isPublic), orNull(playlist.comment), playlist.owner, iso8601Text(playlist.createTime),
             iso8601Text(playlist.updateTime), orNull(playlist.syncId)}};
}

PlaylistEntity playlistFromRow(const RowReader& row)
{
    // Taken once, so a row lacking both dates gets the same time for both.
    const QDateTime now = nowLocal();
    PlaylistEntity playlist;
    playlist.type = row.requiredText(QStringLiteral("server_type"));
    playlist.serverId = row.requiredText(QStringLiteral("server_id"));
    playlist.sectionId = row.requiredText(QStringLiteral("section_id"));
    playlist.itemId = row.requiredText(QStringLiteral("item_id"));
    playlist.name = row.textOrEmpty(QStringLiteral("name"));
    playlist.owner = row.textOrEmpty(QStringLiteral("owner"));
    playlist.coverArtId = row.optionalText(QStringLiteral("cover_art_id"));
    playlist.rules = row.optionalText(QStringLiteral("rules"));
    playlist.comment = row.optionalText(QStringLiteral("comment"));
    playlist.syncId = row.optionalText(QStringLiteral("sync_id"));
    playlist.songCount = row.requiredInt(QStringLiteral("songCount"));
    playlist.duration = row.requiredInt(QStringLiteral("duration"));
    playlist.isPublic = row.isOne(QStringLiteral("public"));
    playlist.createTime = row.dateTime(QStringLiteral("create_time")).value_or(now);
    playlist.updateTime = row.dateTime(QStringLiteral("update_time")).value_or(now);
    // An absent or NULL _id is rebuilt from type, server id and item id, so those three must be
    // read before this line.
    playlist.rowId = row.optionalText(QStringLiteral("_id"))
                         .value_or(rowIdFor(playlist.type, playlist.serverId, playlist.itemId));
    return playlist;
}

RowValues songListRelationToRow(const SongListRelation& relation)
{
    static const QStringList columns = {"song_list_id", "song_list_name", "song_id",
                                        "song_title",   "list_index",     "remove_id"};
    return {columns,
            {relation.songListId, relation.songListName, relation.songRowKey.text(), relation.songTitle, relation.listIndex,
             relation.removeId}};
}

SongListRelation songListRelationFromRow(const RowReader& row)
{
    // The braces fill the fields in declaration order, so these reads must follow the order of the
    // struct. Four of the columns are plain text, and swapping two that fill QString fields would
    // still compile.
    return {row.requiredText(QStringLiteral("song_list_id")), row.requiredText(QStringLiteral("song_list_name")),
            RowKey(row.requiredText(QStringLiteral("song_id"))), row.requiredText(QStringLiteral("song_title")),
            row.requiredInt(QStringLiteral("list_index")),    row.requiredText(QStringLiteral("remove_id"))};
}

RowValues localPlaylistToRow(const LocalPlaylistOrder& order)
{
    static const QStringList columns = {"_id", "order_index"};
    return {columns, {order.id, order.orderIndex}};
}

LocalPlaylistOrder localPlaylistFromRow(const RowReader& row)
{
    return {row.requiredText(QStringLiteral("_id")), row.requiredInt(QStringLiteral("order_index"))};
}

} // namespace vantelo
