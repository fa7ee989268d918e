#pragma once

#include <QDateTime>
#include <QString>

namespace vantelo {

// Token date formatting. Tokens: yyyy/yy, M/MM, d/dd, H/HH, m/mm, s/ss, S/SSS,
// replaced in that order, case-sensitive, wherever they appear in the pattern.
QString formatDateTime(const QDateTime& dateTime, const QString& pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss"));
QString formatDateTimePattern(const QDateTime& dateTime, const QString& pattern);

// Replaces the long token by the value zero-padded to the long token's width
// (so "SSS" gives three digits and "MM" two), else the short token by the
// plain value; returns `pattern` unchanged when it holds neither.
QString padZero(int value, const QString& pattern, const QString& shortToken, const QString& longToken);

// The local date-time `millis` after the Unix epoch. Throws std::out_of_range
// beyond +/- 8,640,000,000,000,000 ms.
QDateTime dateTimeFromMillis(qint64 millis);

} // namespace vantelo
