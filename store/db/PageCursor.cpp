#include "store/db/PageCursor.h"

#include "store/db/DataVersion.h"

#include <QHash>
#include <QRegularExpression>

namespace vantelo {

namespace {

struct RememberedCursor {
    DataVersion version;
    qint64 page = 0;
    PageCursor cursor;
};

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

QList<WhereClause> rowsAfter(const QList<OrderTerm>& terms, const PageCursor& cursor, const QString& alias)
{
    auto column = [&](const QString& name) { return alias.isEmpty() ? name : alias + QLatin1Char('.') + name; };
    // The equalities on the first `count` sort columns.
    auto samePrefix = [&](qsizetype count) {
        Conjunction prefix;
        for (qsizetype i = 0; i < count; ++i) {
            const QVariant& value = cursor.values.at(i);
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
    if (found == cursors().constEnd() || found->page != page || !(found->version == currentDataVersion(db)))
        return std::nullopt;
    return found->cursor;
}

void rememberCursor(QSqlDatabase& db, const QString& sql, const QVariantList& arguments, qint64 page,
                    const PageCursor& cursor)
{
    QHash<QString, RememberedCursor>& remembered = cursors();
    const QString key = statementKey(db, sql, arguments);
    if (!remembered.contains(key) && remembered.size() >= kMaxLists)
        remembered.clear();
    remembered.insert(key, {currentDataVersion(db), page, cursor});
}

} // namespace vantelo
