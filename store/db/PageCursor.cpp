/*
 * Reads long lists page by page, continuing from the last row served where it can and falling back
 * to OFFSET where it cannot. keyPagedRowIds() looks up the cursor of the page before, turns it
 * into range conditions with rowsAfter(), reads these in turn until the page is full, and
 * remembers where it ended. The cursors are kept per thread and are tied to a data version, so a
 * write makes them useless without any explicit reset.
 */
#include "store/db/PageCursor.h"

#include "store/db/DataVersion.h"
#include "store/db/SqlStatement.h"

#include <QHash>
#include <QRegularExpression>

namespace vantelo {

namespace {

struct RememberedCursor {
    DataVersion version;
    qint64 page = 0;
    PageCursor cursor;
};

// An upper bound on remembered lists, since each new filter, order or page size makes a new key.
constexpr qsizetype kMaxLists = 32;

QHash<QString, RememberedCursor>& cursors()
{
    thread_local QHash<QString, RememberedCursor> remembered;
    return remembered;
}

// Conditions joined with AND, with their arguments in text order.
struct Conjunction {
    QStringList texts;
    QVariantList arguments;

    void add(const QString& text, const QVariantList& values = {})
    {
        texts << text;
        arguments << values;
    }
    WhereClause clause() const { return {texts.join(QStringLiteral(" AND ")), arguments}; }
};

} // namespace

// One part that is not a plain column empties the whole result, so callers never page on half an
// order. "year DESC, title" gives year descending and title ascending; "random()" fails on its
// parentheses, and an empty text fails as well.
QList<OrderTerm> orderTerms(const QString& orderBy)
{
    static const QRegularExpression term(QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_.]*)(?:\s+(ASC|DESC))?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<OrderTerm> terms;
    for (const QString& part : orderBy.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = term.match(part);
        if (!match.hasMatch())
            return {};
        terms.append({match.captured(1), match.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    return terms;
}

// Example for year DESC, title with the cursor (2001, "B", rowid 7): first year = 2001 and title =
// "B" and rowid > 7, then year = 2001 and title > "B", then year < 2001, then year IS NULL. The
// caller must keep this order, and the cursor must hold one value per term.
QList<WhereClause> rowsAfter(const QList<OrderTerm>& terms, const PageCursor& cursor, const QString& alias)
{
    auto column = [&](const QString& name) { return alias.isEmpty() ? name : alias + QLatin1Char('.') + name; };
    // The equalities on the first `count` sort columns.
    auto samePrefix = [&](qsizetype count) {
        Conjunction prefix;
        for (qsizetype i = 0; i < count; ++i) {
            const QVariant& value = cursor.values.at(i);
            // In SQL "= NULL" matches no row, so a NULL needs its own test and binds no argument.
            if (value.isNull())
                prefix.add(column(terms.at(i).column) + QStringLiteral(" IS NULL"));
            else
                prefix.add(column(terms.at(i).column) + QStringLiteral(" = ?"), {value});
        }
        return prefix;
    };

    QList<WhereClause> segments;
    Conjunction tie = samePrefix(terms.size());
    tie.add(column(QStringLiteral("rowid")) + QStringLiteral(" > ?"), {cursor.rowId});
    segments << tie.clause();
    for (qsizetype i = terms.size() - 1; i >= 0; --i) {
        const OrderTerm& term = terms.at(i);
        const QVariant& value = cursor.values.at(i);
        const QString name = column(term.column);
        if (!term.descending) {
            Conjunction later = samePrefix(i);
            // NULL sorts first in an ascending column, so after a NULL come all rows that have a
            // value; "> NULL" would find none.
            later.add(value.isNull() ? name + QStringLiteral(" IS NOT NULL") : name + QStringLiteral(" > ?"),
                      value.isNull() ? QVariantList() : QVariantList{value});
            segments << later.clause();
            continue;
        }
        if (value.isNull())
            continue; // NULL is the last value of a descending column
        Conjunction smaller = samePrefix(i);
        smaller.add(name + QStringLiteral(" < ?"), {value});
        segments << smaller.clause();
        // A "<" comparison leaves out NULLs, so they get a segment of their own after the smaller
        // values.
        Conjunction nulls = samePrefix(i);
        nulls.add(name + QStringLiteral(" IS NULL"));
        segments << nulls.clause();
    }
    return segments;
}

std::optional<PageCursor> rememberedCursor(QSqlDatabase& db, const QString& sql, const QVariantList& arguments,
                                           qint64 page)
{
    const auto found = cursors().constFind(statementKey(db, sql, arguments));
    // Only the directly following page can continue: after page 3, a request for page 4 matches,
    // while page 3 again or page 6 goes by position.
    if (found == cursors().constEnd() || found->page != page || !(found->version == currentDataVersion(db)))
        return std::nullopt;
    return found->cursor;
}

void rememberCursor(QSqlDatabase& db, const QString& sql, const QVariantList& arguments, qint64 page,
                    const PageCursor& cursor)
{
    QHash<QString, RememberedCursor>& remembered = cursors();
    const QString key = statementKey(db, sql, arguments);
    // A full map is emptied rather than trimmed; the lists dropped this way merely read their next
    // page by position. A key already present is overwritten and needs no room.
    if (!remembered.contains(key) && remembered.size() >= kMaxLists)
        remembered.clear();
    remembered.insert(key, {currentDataVersion(db), page, cursor});
}

// The added rowid ascends whatever the other directions are, which has to agree with the "rowid >
// ?" that rowsAfter() uses for ties.
QString totalOrder(const QString& order, const QString& alias)
{
    return orderTerms(order).isEmpty() ? order : order + QStringLiteral(", ") + alias + QStringLiteral(".rowid");
}

QList<qint64> keyPagedRowIds(QSqlDatabase& db, const KeyPagedQuery& query, qint64 page, qint64 pageSize)
{
    const QList<OrderTerm> terms = orderTerms(query.order);
    const std::optional<WhereClause>& where = query.where;
    const QString column = query.alias + QLatin1Char('.');
    const QString whereText = where ? QStringLiteral("where ") + where->text : QString();
    const QVariantList arguments = where ? where->arguments : QVariantList();
    // The rowid is column 0 and the sort values follow from column 1 in the order of the terms;
    // readIds relies on these positions to fill the cursor.
    QString columns = QStringLiteral("select ") + column + QStringLiteral("rowid");
    for (const OrderTerm& term : terms)
        columns += QStringLiteral(", ") + column + term.column;
    const QString listOrder = QStringLiteral(" order by ") + totalOrder(query.order, query.alias);
    // The page size is part of the key, so a list read 50 rows at a time does not continue from a
    // page of 20.
    const QString listKey = query.from + whereText + listOrder + QStringLiteral(" limit %1").arg(pageSize);

    QList<qint64> rowIds;
    PageCursor last;
    auto readIds = [&](const QString& sql, const QVariantList& values) {
        SqlStatement ids(db, sql);
        ids.exec(values);
        while (ids.next()) {
            last.rowId = ids.query().value(0).toLongLong();
            last.values.clear();
            for (int i = 1; i <= terms.size(); ++i)
                last.values << ids.query().value(i);
            rowIds << last.rowId;
        }
    };

    const std::optional<PageCursor> cursor =
        page > 1 && !terms.isEmpty() ? rememberedCursor(db, listKey, arguments, page - 1) : std::nullopt;
    if (!cursor) {
        readIds(columns + query.from + whereText + listOrder
                    + QStringLiteral(" limit %1 offset %2").arg(pageSize).arg((page - 1) * pageSize),
                arguments);
    } else {
        for (const WhereClause& segment : rowsAfter(terms, *cursor, query.alias)) {
            if (rowIds.size() >= pageSize)
                break;
            // The parentheses keep a filter with an OR whole; without them AND would bind the
            // segment to its last alternative only.
            const QString condition = where ? QStringLiteral("where (") + where->text + QStringLiteral(") AND ") + segment.text
                                            : QStringLiteral("where ") + segment.text;
            // Each segment is asked only for the rows still wanted: with a page size of 50 and 3
            // rows from the ties, the next limit is 47. The filter's arguments go first because
            // its placeholders do.
            readIds(columns + query.from + condition + listOrder
                        + QStringLiteral(" limit %1").arg(pageSize - rowIds.size()),
                    arguments + segment.arguments);
        }
    }
    // An empty page has no last row to continue from, and an order without terms has no cursor
    // values.
    if (!rowIds.isEmpty() && !terms.isEmpty())
        rememberCursor(db, listKey, arguments, page, last);
    return rowIds;
}

} // namespace vantelo
