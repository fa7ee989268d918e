/*
 * Reads and writes the artist table through jobs posted to the database thread. Filters become a
 * WHERE clause before the job is posted, and each job then captures copies of what it needs, runs
 * its SQL and turns rows into artists. The alphabet list, its pages and its letter counts build
 * their condition from the same filters, so they describe the same set of artists. Paging through
 * that list keeps a cursor from one call to the next, while search pages count rows from the
 * start.
 */
#include "store/db/ArtistQueries.h"

#include "store/db/ArtistRows.h"
#include "store/db/LibraryScope.h"
#include "store/db/PageCursor.h"
#include "store/db/QueryRows.h"
#include "store/db/RowWrites.h"
#include "store/db/SearchKey.h"
#include "store/db/WhereClause.h"

#include <algorithm>

namespace vantelo {

using namespace QueryRows;

namespace {

QList<ArtistEntity> readArtists(QSqlDatabase& db, const QString& sql, const QVariantList& arguments)
{
    return select(db, sql, arguments, artistFromRow);
}

// The alphabet index's order; rowid breaks ties between equal names.
const QString kIndexOrder = QStringLiteral("index_type, name");

// Starts with a space so that it can follow a table name directly; without filters it is empty and
// the statement covers the whole table.
QString whereText(const std::optional<WhereClause>& where)
{
    return where ? QStringLiteral(" WHERE ") + where->text : QString();
}

} // namespace

QCoro::Task<qint64> ArtistQueries::saveArtist(const ArtistEntity& artist)
{
    // The artist is captured by value because the job runs later on another thread, when the
    // caller's reference may no longer be valid.
    return database().run([artist](QSqlDatabase& db) {
        return insertRow(db, QStringLiteral("artist"), artistToRow(artist), ConflictRule::replace);
    });
}

QCoro::Task<> ArtistQueries::saveArtists(QList<ArtistEntity> artists)
{
    return database().run([artists = std::move(artists)](QSqlDatabase& db) mutable {
        // Freed here when the caller handed its list over, not by the main loop.
        const QList<ArtistEntity> written = std::move(artists);
        insertAll(db, QStringLiteral("artist"), written, artistToRow, ConflictRule::replace);
    });
}

// Answers the number of rows deleted, which is 0 when no row has this key.
QCoro::Task<int> ArtistQueries::deleteArtistById(const QString& rowKey)
{
    return database().run([rowKey](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("DELETE FROM artist WHERE _id = ?")).exec({rowKey}).rowsAffected();
    });
}

QCoro::Task<int> ArtistQueries::deleteArtistsOfServer(const QString& serverId)
{
    return database().run([serverId](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("DELETE FROM artist WHERE server_id = ?")).exec({serverId}).rowsAffected();
    });
}

QCoro::Task<std::optional<ArtistEntity>> ArtistQueries::queryArtistByServerItemId(const QString& itemId,
                                                                                 const QString& serverId)
{
    return database().run([=](QSqlDatabase& db) {
        SqlStatement query(db, QStringLiteral("SELECT * FROM artist WHERE server_id = ? and item_id = ?"));
        query.exec({serverId, itemId});
        return first(query, artistFromRow);
    });
}

QCoro::Task<QList<ArtistEntity>> ArtistQueries::queryArtistIndexes(const ListFilters& filters,
                                                                  MusicServerType currentServerType)
{
    // Built on the calling thread, so the job holds only the finished text and values and never
    // touches the caller's filters.
    const std::optional<WhereClause> where = artistFilterWhere(filters, currentServerType);
    return database().run([where](QSqlDatabase& db) {
        const QString condition = where ? QStringLiteral(" WHERE ") + where->text : QString();
        return readArtists(db, QStringLiteral("SELECT * FROM artist") + condition + QStringLiteral(" ORDER BY ") + kIndexOrder,
                           where ? where->arguments : QVariantList());
    });
}

// Page 1, or a page whose predecessor left no cursor, is read by offset. Otherwise reading resumes
// behind the last row of the page before. Both ways use the same order, with rowid as the last
// term, so that artists with equal letter and name keep a fixed place and are neither repeated nor
// skipped between pages.
QCoro::Task<QList<ArtistEntity>> ArtistQueries::queryArtistIndexPage(const ListFilters& filters,
                                                                    MusicServerType currentServerType, qint64 page,
                                                                    int pageSize)
{
    const std::optional<WhereClause> where = artistFilterWhere(filters, currentServerType);
    return database().run([where, page, pageSize](QSqlDatabase& db) {
        QList<ArtistEntity> rows;
        // A page or size below 1 gives an empty list without running a statement.
        if (page < 1 || pageSize < 1)
            return rows;
        const QList<OrderTerm> terms = orderTerms(kIndexOrder);
        const QVariantList arguments = where ? where->arguments : QVariantList();
        const QString order = QStringLiteral(" ORDER BY ") + kIndexOrder + QStringLiteral(", rowid");
        // The page size is part of the key because a page number alone does not fix a position:
        // page 2 ends at row 100 with size 50, but at row 40 with size 20.
        const QString listKey = QStringLiteral("artist") + whereText(where) + order + QStringLiteral(" LIMIT %1").arg(pageSize);
        // The rowid comes first so that it can be read as value 0 below; the artist's own columns
        // are read by name and are not disturbed by it.
        const QString columns = QStringLiteral("SELECT rowid AS page_row_id, * FROM artist");
        qint64 lastRowId = 0;
        auto read = [&](const QString& sql, const QVariantList& values) {
            SqlStatement statement(db, sql);
            statement.exec(values);
            while (statement.next()) {
                // Overwritten for each row, so at the end it belongs to the same row as
                // rows.last().
                lastRowId = statement.query().value(0).toLongLong();
                rows.append(artistFromRow(RowReader(statement.query())));
            }
        };
        const std::optional<PageCursor> cursor = page > 1 ? rememberedCursor(db, listKey, arguments, page - 1) : std::nullopt;
        if (!cursor) {
            // Page 3 of size 50 skips (3 - 1) * 50 = 100 rows.
            read(columns + whereText(where) + order + QStringLiteral(" LIMIT %1 OFFSET %2").arg(pageSize).arg((page - 1) * pageSize),
                 arguments);
        } else {
            // The rows behind the cursor are read segment by segment until the page is full. With
            // size 50, a first segment that yields 12 rows leaves LIMIT 38 for the next.
            for (const WhereClause& segment : rowsAfter(terms, *cursor, QString())) {
                if (rows.size() >= pageSize)
                    break;
                // The parentheses keep an OR inside the filter from escaping the segment's
                // condition. The filter's values are bound first because its placeholders come
                // first.
                const QString condition = where ? QStringLiteral(" WHERE (") + where->text + QStringLiteral(") AND ") + segment.text
                                                : QStringLiteral(" WHERE ") + segment.text;
                read(columns + condition + order + QStringLiteral(" LIMIT %1").arg(pageSize - rows.size()),
                     arguments + segment.arguments);
            }
        }
        // The cursor holds its values in the order of kIndexOrder, then the rowid. An empty page
        // has no last row and so leaves no cursor.
        if (!rows.isEmpty())
            rememberCursor(db, listKey, arguments, page, PageCursor{{rows.last().indexType, rows.last().name}, lastRowId});
        return rows;
    });
}

// Letters without a matching artist are left out. Counts of 12 for A and 5 for B mean that B
// starts after 12 rows and the list has 17.
QCoro::Task<QList<ArtistLetterCount>> ArtistQueries::countArtistLetters(const ListFilters& filters,
                                                                       MusicServerType currentServerType)
{
    const std::optional<WhereClause> where = artistFilterWhere(filters, currentServerType);
    return database().run([where](QSqlDatabase& db) {
        SqlStatement statement(db, QStringLiteral("SELECT index_type, count(*) FROM artist") + whereText(where)
                                       + QStringLiteral(" GROUP BY index_type ORDER BY index_type"));
        statement.exec(where ? where->arguments : QVariantList());
        QList<ArtistLetterCount> letters;
        while (statement.next())
            letters.append({statement.query().value(0).toString(), statement.query().value(1).toLongLong()});
        return letters;
    });
}

QCoro::Task<QList<ArtistEntity>> ArtistQueries::searchArtists(const QString& keyword, const QString& serverId,
                                                             const std::optional<QString>& sectionId, qint64 page,
                                                             qint64 pageSize)
{
    return database().run([=](QSqlDatabase& db) {
        // The pattern must be the first value, as its placeholder precedes those of the scope,
        // which adds its own values to the same list.
        QVariantList arguments{containsPattern(keyword)};
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        // A page below 1 counts as page 1; page 3 of size 20 gives offset 40. Pages need the fixed
        // rowid order so that they do not overlap.
        const QString limit = pageSize > 0 ? QStringLiteral(" ORDER BY rowid LIMIT %1 OFFSET %2")
                                                 .arg(pageSize)
                                                 .arg((std::max<qint64>(page, 1) - 1) * pageSize)
                                           : QString();
        // The escape clause lets a backslash in the pattern make a following % or _ match
        // literally.
        return readArtists(db, QStringLiteral("SELECT * FROM artist WHERE name_fold like ? escape '\\' and ") + scope + limit,
                           arguments);
    });
}

} // namespace vantelo
