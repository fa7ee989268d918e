#pragma once

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace vantelo {

// The encodings every library table shares.
namespace RowEncoding {

// "/" + items joined with "/" + "/": /Artist A/Artist B/ (an empty list gives
// //). The wrapping lets a LIKE '%/<id>/%' find one member.
QString slashList(const QStringList& items);
// The same, but NULL for an empty list (album artist columns).
QVariant slashListOrNull(const QStringList& items);
// A stored "/"-list back into its items: NULL gives an empty list; a text of
// two or more characters loses its first and last character and is split at
// every "/"; a shorter text is split unchanged.
QStringList splitSlashList(const QVariant& value);

// ISO 8601 text with milliseconds ("Z" for UTC), NULL for none.
QVariant dateTimeOrNull(const std::optional<QDateTime>& value);

template<typename T>
QVariant orNull(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

inline QVariant flag(bool value) { return value ? 1 : 0; }

} // namespace RowEncoding

// The values of one row to write, column by column.
struct RowValues {
    QStringList columns;
    QVariantList values;

    // The value of `column`; an invalid QVariant when the row has no such column.
    QVariant value(const QString& column) const;
};

// Reads the columns of the current row of a query by name, with the type
// rules of the row readers: a required value that is missing or of another
// type throws RowTypeError naming the column; optional values read as none when
// the column is absent or NULL.
class RowReader {
public:
    explicit RowReader(const QSqlQuery& query);

    bool has(const QString& column) const { return m_index.contains(column); }
    QString requiredText(const QString& column) const;
    std::optional<QString> optionalText(const QString& column) const;
    // The text, or the empty text when the column is absent or NULL.
    QString textOrEmpty(const QString& column) const;
    qint64 requiredInt(const QString& column) const;
    std::optional<qint64> optionalInt(const QString& column) const;
    qint64 intOr(const QString& column, qint64 fallback) const;
    std::optional<double> optionalReal(const QString& column) const;
    double realOr(const QString& column, double fallback) const;
    // True exactly when the value is the integer 1.
    bool isOne(const QString& column) const;
    // The date-time of an ISO 8601 text column in local time; none for NULL,
    // an absent column or text that does not parse.
    std::optional<QDateTime> dateTime(const QString& column) const;
    QStringList slashList(const QString& column) const;
    QVariant raw(const QString& column) const;

private:
    [[noreturn]] void wrongType(const QString& column, const char* expected, const QVariant& found) const;

    const QSqlQuery& m_query;
    QHash<QString, int> m_index;
};

} // namespace vantelo
