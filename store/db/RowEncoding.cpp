/*
 * Turns values into the form the library tables store and reads result columns back with type
 * checks. RowReader maps column names to positions once and then fetches from whatever row the
 * query stands on, so one reader serves a whole result. Its typed getters go through raw, which
 * makes an absent column look like NULL; required getters throw for that, optional ones give none.
 */
#include "store/db/RowEncoding.h"

#include "model/records/ModelDates.h"
#include "store/db/DatabaseError.h"

#include <QSqlRecord>

namespace vantelo {

namespace RowEncoding {

QString slashList(const QStringList& items)
{
    return QLatin1Char('/') + items.join(QLatin1Char('/')) + QLatin1Char('/');
}

QVariant slashListOrNull(const QStringList& items)
{
    return items.isEmpty() ? QVariant() : QVariant(slashList(items));
}

QStringList splitSlashList(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    // "/a/b/" becomes "a/b" and then the items a and b. "//" leaves an empty text, whose split is
    // one empty item and not an empty list. An item that itself contains "/" comes back in pieces.
    if (text.size() < 2)
        return text.split(QLatin1Char('/'));
    return text.mid(1, text.size() - 2).split(QLatin1Char('/'));
}

QVariant dateTimeOrNull(const std::optional<QDateTime>& value)
{
    return value ? QVariant(iso8601Text(*value)) : QVariant();
}

} // namespace RowEncoding

QVariant RowValues::value(const QString& column) const
{
    const qsizetype at = columns.indexOf(column);
    return at < 0 ? QVariant() : values.value(at);
}

namespace {

bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }

bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

} // namespace

RowReader::RowReader(const QSqlQuery& query) : m_query(query)
{
    // The reader keeps a reference to the query, which must outlive it. When two result columns
    // share a name, the later one replaces the earlier in the index, which matters for joins that
    // select a.* beside other columns.
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        m_index.insert(record.fieldName(i), i);
}

QVariant RowReader::raw(const QString& column) const
{
    const auto found = m_index.constFind(column);
    return found == m_index.constEnd() ? QVariant() : m_query.value(*found);
}

void RowReader::wrongType(const QString& column, const char* expected, const QVariant& found) const
{
    // A NULL songCount, for instance, reads: Column "songCount" must be an integer, found nothing.
    const QString what = found.isNull() ? QStringLiteral("nothing") : QString::fromLatin1(found.typeName());
    throw RowTypeError(QStringLiteral("Column \"%1\" must be %2, found %3").arg(column, QLatin1String(expected), what));
}

QString RowReader::requiredText(const QString& column) const
{
    const QVariant value = raw(column);
    // A null QVariant can still carry the text type, so the type test alone would let it through.
    if (value.isNull() || !isText(value))
        wrongType(column, "text", value);
    return value.toString();
}

std::optional<QString> RowReader::optionalText(const QString& column) const
{
    const QVariant value = raw(column);
    if (value.isNull())
        return std::nullopt;
    if (!isText(value))
        wrongType(column, "text", value);
    return value.toString();
}

QString RowReader::textOrEmpty(const QString& column) const { return optionalText(column).value_or(QString()); }

qint64 RowReader::requiredInt(const QString& column) const
{
    const QVariant value = raw(column);
    if (value.isNull() || !isInteger(value))
        wrongType(column, "an integer", value);
    return value.toLongLong();
}

std::optional<qint64> RowReader::optionalInt(const QString& column) const
{
    const QVariant value = raw(column);
    if (value.isNull())
        return std::nullopt;
    if (!isInteger(value))
        wrongType(column, "an integer", value);
    return value.toLongLong();
}

qint64 RowReader::intOr(const QString& column, qint64 fallback) const
{
    return optionalInt(column).value_or(fallback);
}

std::optional<double> RowReader::optionalReal(const QString& column) const
{
    const QVariant value = raw(column);
    if (value.isNull())
        return std::nullopt;
    // A stored integer 3 is accepted and reads as 3.0; text throws.
    if (value.typeId() != QMetaType::Double && !isInteger(value))
        wrongType(column, "a number", value);
    return value.toDouble();
}

double RowReader::realOr(const QString& column, double fallback) const
{
    return optionalReal(column).value_or(fallback);
}

bool RowReader::isOne(const QString& column) const
{
    const QVariant value = raw(column);
    // Does not throw: NULL, an absent column, the text "1" and the integer 2 all give false.
    return isInteger(value) && value.toLongLong() == 1;
}

std::optional<QDateTime> RowReader::dateTime(const QString& column) const
{
    const QVariant value = raw(column);
    // A value that is not text is parsed as an empty text, so a mistyped date does not throw as
    // the other getters do.
    return parseDateTimeColumn(isText(value) ? value.toString() : QString(), false);
}

QStringList RowReader::slashList(const QString& column) const { return RowEncoding::splitSlashList(raw(column)); }

} // namespace vantelo
