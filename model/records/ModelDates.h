#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>

namespace vantelo {

// Date-times read from replies and rows. A parsed text that names a zone ("Z"
// or an offset) gives a UTC date-time; one without gives local time. Text that
// does not parse gives nothing: a date never fails a read.

// ISO 8601: yyyy-MM-dd, optionally followed by "T" or a blank and HH[:mm[:ss[.fraction]]],
// optionally followed by "Z" or +hh[:mm] / -hh[:mm]; the basic forms without
// separators are accepted too. Fractions beyond milliseconds are dropped.
std::optional<QDateTime> parseIso8601(QStringView text);
std::optional<QDateTime> parseIso8601(std::string_view utf8);
std::optional<QDateTime> parseIso8601(const std::optional<QString>& text);

// parseIso8601, with a UTC result moved to local time.
std::optional<QDateTime> parseLocalDateTime(const std::optional<QString>& text);
std::optional<QDateTime> parseLocalDateTime(const std::optional<std::string_view>& utf8);
// parseIso8601, with a local result moved to UTC.
std::optional<QDateTime> parseUtcDateTime(const std::optional<QString>& text);
std::optional<QDateTime> parseUtcDateTime(const std::optional<std::string_view>& utf8);

// Whether a date-time carries the UTC flag; every other date-time counts as
// local time. Local date-times made here carry a fixed-offset zone equal to
// the system zone's offset at their instant (see LocalZone): they read and
// print the same wall-clock fields as Qt::LocalTime.
bool isUtc(const QDateTime& dateTime);

// A UTC date-time becomes the same instant in local time; others are returned unchanged.
QDateTime toLocalTime(const QDateTime& dateTime);

// The text of a date-time column as the row readers see it: unparsable text
// gives nothing; the result is moved to local time when `isUtc` is false and
// returned as parsed when no flag is given.
std::optional<QDateTime> parseDateTimeColumn(const QString& text, std::optional<bool> isUtc = std::nullopt);

// Plex time stamps: whole seconds since 1970 as a UTC date-time. Absent or
// empty text gives nothing; text that is not an integer throws ReplyReadError
// naming `field`.
std::optional<QDateTime> plexTimestamp(const std::optional<QString>& text, const char* field);

// ISO 8601 text as the records write it: yyyy-MM-ddTHH:mm:ss.SSS, with "Z"
// for UTC date-times.
QString iso8601Text(const QDateTime& dateTime);

// The log form of a date-time: yyyy-MM-dd HH:mm:ss.SSS, with "Z" for UTC.
QString dateTimeLogText(const QDateTime& dateTime);

// The current local time from the shared clock.
QDateTime nowLocal();

// 00:00 local time on 1 January 1970 plus `seconds`, the same wall-clock
// distance apart whatever the zone.
QDateTime localTimeAfterEpoch(qint64 seconds);

} // namespace vantelo
