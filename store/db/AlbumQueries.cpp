/*
 * Reads and writes the album table: the queries build SQL with bound arguments, hand a closure to
 * database().run and map the rows through albumFromRow. The closures capture by value, since they
 * may run after the caller's strings are gone. SQL text and arguments are built side by side, and
 * the arguments have to stay in the order of the question marks. albumDetail sits on top and
 * combines the others: it reads the stored row or asks the server, then saves, deletes or falls
 * back to the stored row.
 */
#include "store/db/AlbumQueries.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "model/records/RowId.h"
#include "store/db/AlbumRows.h"
#include "store/db/CountCache.h"
#include "store/db/LibraryScope.h"
#include "store/db/PageCursor.h"
#include "store/db/QueryRows.h"
#include "store/db/RowWrites.h"
#include "store/db/SearchKey.h"
#include "store/db/SortOrders.h"
#include "store/db/WhereClause.h"

#include <algorithm>
#include <QHash>

namespace vantelo {

using namespace QueryRows;

namespace {

QList<AlbumEntity> readAlbums(QSqlDatabase& db, const QString& sql, const QVariantList& arguments)
{
    return select(db, sql, arguments, albumFromRow);
}

// The condition becomes part of the SQL text, so values must be passed as arguments, never joined
// into it.
std::optional<AlbumEntity> readAlbum(QSqlDatabase& db, const QString& where, const QVariantList& arguments)
{
    return selectFirst(db, QStringLiteral("SELECT * FROM album WHERE ") + where, arguments, albumFromRow);
}

// The albums with these row ids, in the order given.
QList<AlbumEntity> albumsByRowIds(QSqlDatabase& db, const QList<qint64>& rowIds)
{
    if (rowIds.isEmpty())
        return {};
    QVariantList idArguments;
    for (qint64 id : rowIds)
        idArguments << id;
    // IN returns rows in no promised order, so they are collected by row id and put back in the
    // requested order below. Selecting rowid first puts it in column 0, where the loop reads it.
    SqlStatement rows(db, QStringLiteral("SELECT rowid AS album_rowid, * FROM album WHERE rowid IN (")
                              + placeholders(rowIds.size()) + QLatin1Char(')'));
    rows.exec(idArguments);
    QHash<qint64, AlbumEntity> byRowId;
    const RowReader row(rows.query());
    while (rows.next())
        byRowId.insert(rows.query().value(0).toLongLong(), albumFromRow(row));
    QList<AlbumEntity> albums;
    albums.reserve(rowIds.size());
    // An id without a row is left out: ids 7, 3, 9 without row 3 give 7, 9. take() removes the
    // entry, so a repeated id yields its album once.
    for (qint64 id : rowIds)
        if (byRowId.contains(id))
            albums << byRowId.take(id);
    return albums;
}

// The albums joined with their songs' best value of `aggregate` (play_count or
// last_play_time) among the songs that were played.
QString playedAlbumsQuery(const QString& aggregate, const QString& alias, const QString& scope)
{
    // The inner query picks the top 20 albums and the outer one sorts again, because a join does
    // not promise to keep its subquery's order. In SQLite a plain column beside a single MAX()
    // comes from the row holding the maximum, so ORDER BY %1 ranks groups by their best song:
    // songs with 3 and 8 plays rank an album at 8. Albums without a stored row drop out in the
    // join, so fewer than 20 may come back.
    return QStringLiteral("SELECT a.* FROM album a INNER JOIN (SELECT album_id, server_id, MAX(%1) as %2 FROM song "
                          "WHERE last_play_time is not null and %3 GROUP BY album_id ORDER BY %1 DESC "
                          "LIMIT 0, 20) s ON a.item_id = s.album_id and a.server_id = s.server_id ORDER BY s.%2 DESC")
        .arg(aggregate, alias, scope);
}

} // namespace

QCoro::Task<int> AlbumQueries::saveAlbums(QList<AlbumEntity> albums)
{
    return database().run([albums = std::move(albums)](QSqlDatabase& db) mutable {
        // Freed here when the caller handed its list over, not by the main loop.
        const QList<AlbumEntity> written = std::move(albums);
        return insertAll(db, QStringLiteral("album"), written, albumToRow, ConflictRule::replace);
    });
}

QCoro::Task<PagedResult<AlbumEntity>> AlbumQueries::queryAlbumsPage(const ListFilters& filters, qint64 page,
                                                                   qint64 pageSize, const QList<SortType>& sorts,
                                                                   MusicServerType currentServerType)
{
    // Built before the job is handed over, so filters and sorts need not outlive this call.
    const std::optional<WhereClause> where = albumWhereClause(filters, currentServerType);
    const QString whereText = where ? QStringLiteral("WHERE ") + where->text : QString();
    const QVariantList arguments = where ? where->arguments : QVariantList();
    const QString order = albumOrderBy(sorts);
    return database().run([=](QSqlDatabase& db) {
        PagedResult<AlbumEntity> result;
        // Key paging needs a page size and an order that splits into terms; anything else takes
        // the LIMIT branch.
        if (pageSize > 0 && !orderTerms(order).isEmpty()) {
            // A page of row ids along the order's index, then those rows.
            const QList<qint64> rowIds = keyPagedRowIds(
                db, KeyPagedQuery{QStringLiteral(" from album a "), QStringLiteral("a"), where, order}, page, pageSize);
            result.items = albumsByRowIds(db, rowIds);
        } else {
            // A page size of 0 returns all matching rows. Otherwise page 3 of 50 skips (3 - 1) *
            // 50 = 100 rows.
            const QString limit = pageSize == 0
                                      ? QString()
                                      : QStringLiteral(" LIMIT %1 OFFSET %2").arg(pageSize).arg((page - 1) * pageSize);
            result.items = readAlbums(db, QStringLiteral("SELECT * FROM album ") + whereText
                                              + QStringLiteral(" ORDER BY ") + order + limit,
                                      arguments);
        }
        result.total = cachedCount(db, QStringLiteral("SELECT COUNT(*) as count FROM album ") + whereText, arguments);
        result.page = page;
        result.pageSize = pageSize;
        return result;
    });
}

QCoro::Task<QList<AlbumEntity>> AlbumQueries::queryMostPlayedAlbums(const QString& serverId,
                                                                   const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments;
        // condition() fills arguments while it returns the text, so it has to run before the query
        // reads the list.
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        return readAlbums(db, playedAlbumsQuery(QStringLiteral("play_count"), QStringLiteral("playCount"), scope),
                          arguments);
    });
}

QCoro::Task<QList<AlbumEntity>> AlbumQueries::queryRecentlyPlayedAlbums(const QString& serverId,
                                                                       const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments;
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        return readAlbums(db,
                          playedAlbumsQuery(QStringLiteral("last_play_time"), QStringLiteral("lastPlayTime"), scope),
                          arguments);
    });
}

QCoro::Task<PagedResult<AlbumEntity>> AlbumQueries::searchAlbums(const QString& keyword, const QString& serverId,
                                                                const std::optional<QString>& sectionId, qint64 page,
                                                                qint64 pageSize)
{
    return database().run([=](QSqlDatabase& db) {
        const QString pattern = containsPattern(keyword);
        // The two patterns come first because their question marks stand before those of the
        // scope, whose values condition() appends.
        QVariantList arguments{pattern, pattern};
        const QString condition = QStringLiteral("(title_fold LIKE ? escape '\\' OR artist_fold LIKE ? escape '\\') and ")
                                  + LibraryScope{serverId, sectionId}.condition(arguments);
        PagedResult<AlbumEntity> result;
        // A page below 1 counts as 1, so pages 0 and 1 both give offset 0, and page 3 of 20 gives
        // 40. No count runs here, so total keeps its default value.
        if (pageSize > 0) {
            // Row order is the scan's own: a page costs no sort.
            result.items = readAlbums(db,
                                      QStringLiteral("SELECT * FROM album WHERE ") + condition
                                          + QStringLiteral(" ORDER BY rowid LIMIT %1 OFFSET %2")
                                                .arg(pageSize)
                                                .arg((std::max<qint64>(page, 1) - 1) * pageSize),
                                      arguments);
            result.page = page;
            result.pageSize = pageSize;
            return result;
        }
        result.items = readAlbums(db, QStringLiteral("SELECT * FROM album WHERE ") + condition, arguments);
        result.total =
            SqlStatement(db, QStringLiteral("SELECT COUNT(*) as count FROM album WHERE ") + condition).exec(arguments).singleInt();
        result.page = 1;
        result.pageSize = 20;
        return result;
    });
}

QCoro::Task<std::optional<AlbumEntity>> AlbumQueries::queryAlbumById(const QString& rowKey)
{
    return database().run([rowKey](QSqlDatabase& db) { return readAlbum(db, QStringLiteral("_id = ?"), {rowKey}); });
}

QCoro::Task<std::optional<AlbumEntity>> AlbumQueries::queryAlbumByServerItemId(const QString& itemId,
                                                                              const QString& serverId)
{
    return database().run([=](QSqlDatabase& db) {
        return readAlbum(db, QStringLiteral("server_id = ? AND item_id = ?"), {serverId, itemId});
    });
}

QCoro::Task<int> AlbumQueries::deleteAlbumById(const QString& rowKey)
{
    return database().run([rowKey](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("DELETE FROM album WHERE _id = ?")).exec({rowKey}).rowsAffected();
    });
}

QCoro::Task<int> AlbumQueries::deleteAlbumsOfServer(const QString& serverId)
{
    return database().run([serverId](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("DELETE FROM album WHERE server_id = ?")).exec({serverId}).rowsAffected();
    });
}

QCoro::Task<AlbumEntity> AlbumQueries::saveAlbumDetail(const AlbumEntity& album)
{
    return database().run([album](QSqlDatabase& db) {
        // Saving replaces the whole row, so cover fields missing in the new album are first taken
        // over from the stored row. Lookup and write run in one job. An empty row id skips the
        // lookup. The returned entity is the one written, merged fields included.
        AlbumEntity stored = album;
        if (!album.rowId.isEmpty()) {
            if (const auto previous = readAlbum(db, QStringLiteral("_id = ?"), {album.rowId})) {
                if (!stored.cachedCoverArtPath)
                    stored.cachedCoverArtPath = previous->cachedCoverArtPath;
                if (!stored.cachedCoverArtMd5)
                    stored.cachedCoverArtMd5 = previous->cachedCoverArtMd5;
            }
        }
        insertRow(db, QStringLiteral("album"), albumToRow(stored), ConflictRule::replace);
        return stored;
    });
}

QCoro::Task<std::optional<AlbumEntity>> AlbumQueries::albumDetail(AlbumDetailSource source, QString albumItemId,
                                                                  bool refresh)
{
    // Built from the id passed in, not from the id asked for below, so reading, deleting and
    // falling back address the same row.
    const QString rowKey = rowIdFor(source.serverType, source.serverId, albumItemId);
    // Outside direct mode the server is asked only on refresh; a missing row then gives an empty
    // result without a request.
    if (!source.directMode && !refresh)
        co_return co_await queryAlbumById(rowKey);

    // C++ forbids co_await inside a catch handler, so the exception is kept here and the fallback
    // query runs after the block.
    std::exception_ptr error;
    try {
        QString askedId = albumItemId;
        if (source.kind == MusicServerType::audioStation) {
            // Audio Station knows albums by their name.
            const auto stored = co_await queryAlbumById(rowKey);
            // Without a stored title the item id is sent instead.
            if (stored && !stored->title.isEmpty())
                askedId = stored->title;
        }
        const std::optional<Album> album = co_await source.getAlbum(askedId);
        // An empty answer without an error removes the stored row, while an exception leaves it to
        // be returned below. A failed save or deletion takes the exception path too.
        if (!album) {
            co_await deleteAlbumById(rowKey);
            co_return std::nullopt;
        }
        const AlbumEntity copy = copyAlbumWithSyncId(buildAlbumEntity(*album));
        co_return co_await saveAlbumDetail(copy);
    } catch (...) {
        error = std::current_exception();
    }
    logError(QStringLiteral("albumDetailExt error: ") + errorText(error));
    co_return co_await queryAlbumById(rowKey);
}

} // namespace vantelo
