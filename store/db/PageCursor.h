#pragma once

#include "store/db/WhereClause.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

namespace vantelo {

// One column of an ORDER BY text.
struct OrderTerm {
    QString column;
    bool descending = false;

    bool operator==(const OrderTerm&) const = default;
};

// The columns of an ORDER BY text such as "artist_alpha DESC, album_alpha
// DESC" (a column without a direction ascends); empty when the order is not a
// plain list of columns (random()), which cannot continue from a row.
QList<OrderTerm> orderTerms(const QString& orderBy);

// Where a page ended: the sort values of its last row and that row's rowid,
// which breaks ties (ascending) so that the order is total.
struct PageCursor {
    QVariantList values;
    qint64 rowId = 0;
};

// The rows after the cursor in the order of `terms` followed by rowid, as
// disjoint conditions whose results, each in that order, follow one another:
// first the rows sharing every sort value with the cursor, last those whose
// first sort value comes after it. Each is a conjunction of equalities and one
// range, which an index on the sort columns can seek to, where one OR of them
// would make SQLite sort the whole filter. SQLite places NULL before every
// value, so a descending column's NULLs come last.
QList<WhereClause> rowsAfter(const QList<OrderTerm>& terms, const PageCursor& cursor, const QString& alias);

// The cursor at the end of the page served last, per list query (its text
// and arguments without the limit): a request for the next page
// continues there instead of counting past the earlier rows again. A cursor
// holds only while the database is unchanged; after any write the next page
// is found by position again, so every page is the one OFFSET gives. Runs on
// the database thread only.
std::optional<PageCursor> rememberedCursor(QSqlDatabase& db, const QString& sql, const QVariantList& arguments,
                                           qint64 page);
void rememberCursor(QSqlDatabase& db, const QString& sql, const QVariantList& arguments, qint64 page,
                    const PageCursor& cursor);

// A list query read a page at a time: the table with its alias (and index
// choice), its filter and its ORDER BY text.
struct KeyPagedQuery {
    QString from;   // " from song a "
    QString alias;  // "a"
    std::optional<WhereClause> where;
    QString order;  // without the rowid that breaks ties
};

// The ORDER BY text made total by the rowid of `alias`, so that equal sort
// values keep one order from page to page; random() stays as it is.
QString totalOrder(const QString& order, const QString& alias);

// The row ids of one page (from 1) in list order. The page after the one
// served last continues from that page's last row (an index seek), so
// scrolling costs the same at any depth; any other page is found by position.
QList<qint64> keyPagedRowIds(QSqlDatabase& db, const KeyPagedQuery& query, qint64 page, qint64 pageSize);

} // namespace vantelo
