/*
 * Formats dates by replacing tokens in the pattern one unit after another, each step working on
 * the text the previous one left. Inserted values are numbers, so they never form a token for a
 * later step.
 */
#include "core/text/DateFormat.h"

#include <stdexcept>

namespace vantelo {

QString padZero(int value, const QString& pattern, const QString& shortToken, const QString& longToken)
{
    if (!pattern.contains(shortToken))
        return pattern;
    QString result = pattern;
    // The long token is tested first because it contains the short one: month 3 turns "MM" into
    // "03", not "33".
    if (result.contains(longToken))
        return result.replace(longToken, QStringLiteral("%1").arg(value, longToken.size(), 10, QLatin1Char('0')));
    return result.replace(shortToken, QString::number(value));
}

QString formatDateTimePattern(const QDateTime& dateTime, const QString& pattern)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString text = pattern;
    if (text.contains(QStringLiteral("yy"))) {
        const QString year = QString::number(date.year());
        // "yyyy" also contains "yy", so it must be ruled out before the two-digit form, which
        // makes 2024 "24".
        if (text.contains(QStringLiteral("yyyy")))
            text.replace(QStringLiteral("yyyy"), year);
        else
            text.replace(QStringLiteral("yy"), year.right(2));
    }
    text = padZero(date.month(), text, QStringLiteral("M"), QStringLiteral("MM"));
    text = padZero(date.day(), text, QStringLiteral("d"), QStringLiteral("dd"));
    text = padZero(time.hour(), text, QStringLiteral("H"), QStringLiteral("HH"));
    text = padZero(time.minute(), text, QStringLiteral("m"), QStringLiteral("mm"));
    text = padZero(time.second(), text, QStringLiteral("s"), QStringLiteral("ss"));
    text = padZero(time.msec(), text, QStringLiteral("S"), QStringLiteral("SSS"));
    return text;
}

QString formatDateTime(const QDateTime& dateTime, const QString& pattern)
{
    return formatDateTimePattern(dateTime, pattern);
}

QDateTime dateTimeFromMillis(qint64 millis)
{
    constexpr qint64 kLimit = 8'640'000'000'000'000LL;
    // Both limits themselves are accepted; only values beyond them throw.
    if (millis > kLimit || millis < -kLimit)
        throw std::out_of_range("dateTimeFromMillis: value out of range");
    return QDateTime::fromMSecsSinceEpoch(millis).toLocalTime();
}

} // namespace vantelo
