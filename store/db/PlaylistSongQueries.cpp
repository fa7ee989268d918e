/*
 * Reads a playlist's songs a page at a time and rewrites the tail of its entry list. Both methods
 * hand a lambda to the database's run; it captures by copy, so it does not depend on the caller's
 * references staying alive. The reading joins entries to songs, while the writing touches
 * song_list_relation alone.
 */
#include "store/db/PlaylistSongQueries.h"

#include "model/lists/SortTypeRules.h"
#include "store/db/LibraryScope.h"
#include "store/db/QueryRows.h"
#include "store/db/RowWrites.h"
#include "store/db/SongRows.h"

namespace vantelo {

using namespace QueryRows;

namespace {

// A fixed text per sort type, never user input.
QString entryOrder(SortType sort)
{
    switch (sort) {
    case SortType::addTimeAsc: return QStringLiteral("b.list_index");
    case SortType::addTimeDesc: return QStringLiteral("b.list_index desc");
    // Drawn anew by each statement, so two pages read in this order may share songs.
    case SortType::random: return QStringLiteral("random()");
    default: return QStringLiteral("a.") + songOrderClause(sort);
    }
}

} // namespace

QCoro::Task<PagedResult<SongEntity>> PlaylistSongQueries::localPlaylistSongsPage(
    const QString& playlistKey, const QString& serverId, const std::optional<QString>& sectionId, int count,
    qint64 page, SortType sort)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments{playlistKey};
        // The playlist key is already in the list because its "?" comes before the scope text in
        // the where clause; binding goes by position.
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments, u"a");
        const QString from = QStringLiteral(" from song a, song_list_relation b ");
        const QString where = QStringLiteral("where a._id = b.song_id and b.song_list_id = ? and ") + scope + u' ';
        PagedResult<SongEntity> result;
        result.page = page;
        result.pageSize = count;
        // With count 50, page 3 gives "limit 50 offset 100". A count of 0 or less leaves paging
        // out and returns all matching songs.
        const QString paging = count > 0 ? QStringLiteral(" limit %1 offset %2").arg(count).arg((page - 1) * count)
                                         : QString();
        result.items = select(db,
                              QStringLiteral("select a.*, ") + localSongColumns(QStringLiteral("c"))
                                  + QStringLiteral(", b.song_list_id, b.remove_id")
                                  + QStringLiteral(" from song a, song_list_relation b left join local_song c on a._id = c._id ")
                                  + where + QStringLiteral("order by ") + entryOrder(sort) + paging,
                              arguments, songFromRow);
        // Same where text and arguments as the page but no limit, so the total covers all pages.
        SqlStatement total(db, QStringLiteral("select count(*) count") + from + where);
        total.exec(arguments);
        result.total = total.next() ? total.query().value(0).toLongLong() : 0;
        return result;
    });
}

QCoro::Task<> PlaylistSongQueries::replaceEntriesFrom(const QString& playlistKey, qint64 fromIndex,
                                                     const QList<SongListRelation>& entries)
{
    return database().run([=](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        // With fromIndex 100, positions 0 to 99 stay. The new entries are written with the
        // list_index they carry, nothing renumbers them, and an empty list just cuts the playlist
        // short.
        SqlStatement(db, QStringLiteral("DELETE FROM song_list_relation WHERE song_list_id = ? AND list_index >= ?"))
            .exec({playlistKey, fromIndex});
        insertEach(db, QStringLiteral("song_list_relation"), entries, songListRelationToRow, ConflictRule::replace);
        transaction.commit();
    });
}

} // namespace vantelo
