#pragma once

#include "store/db/RowEncoding.h"
#include "store/db/SqlStatement.h"

#include <QList>
#include <optional>

namespace vantelo::QueryRows {

// Every result row of an executed statement, mapped with `read`.
template<typename Read>
auto all(SqlStatement& statement, Read read) -> QList<std::invoke_result_t<Read&, const RowReader&>>
{
    QList<std::invoke_result_t<Read&, const RowReader&>> items;
    const RowReader row(statement.query());
    while (statement.next())
        items << read(row);
    return items;
}

// The first result row, mapped with `read`; none without a row.
template<typename Read>
auto first(SqlStatement& statement, Read read) -> std::optional<std::invoke_result_t<Read&, const RowReader&>>
{
    const RowReader row(statement.query());
    if (!statement.next())
        return std::nullopt;
    return read(row);
}

// Runs `sql` with `arguments` and maps every row, or only the first, with `read`.
template<typename Read>
auto select(QSqlDatabase& db, const QString& sql, const QVariantList& arguments, Read read)
{
    SqlStatement statement(db, sql);
    statement.exec(arguments);
    return all(statement, read);
}

template<typename Read>
auto selectFirst(QSqlDatabase& db, const QString& sql, const QVariantList& arguments, Read read)
{
    SqlStatement statement(db, sql);
    statement.exec(arguments);
    return first(statement, read);
}

// The statement text with `clause` appended and `value` added to the
// arguments when a value is given (the optional section conditions).
inline QString withOptional(const QString& clause, const std::optional<QString>& value, QVariantList& arguments)
{
    if (!value)
        return {};
    arguments << *value;
    return clause;
}

// Lists bound as one "?" per element stay below SQLite's limit on variables.
inline constexpr qsizetype kListChunk = 5000;

template<typename Each>
void forEachChunk(const QStringList& items, Each each)
{
    for (qsizetype start = 0; start < items.size(); start += kListChunk)
        each(items.mid(start, kListChunk));
}

inline QVariantList asArguments(const QStringList& items)
{
    QVariantList arguments;
    arguments.reserve(items.size());
    for (const QString& item : items)
        arguments << item;
    return arguments;
}

} // namespace vantelo::QueryRows
