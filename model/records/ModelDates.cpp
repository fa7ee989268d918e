/*
 * Parses date-time text into UTC or local date-times and writes them back as text. Both encodings
 * are trimmed and go through one template parser, whose result the local, UTC and column readers
 * then shift if needed; empty results pass through those steps unchanged. Conversions to local
 * time go through LocalZone::system(), which keeps its state per thread. The Plex reader stands
 * apart: it reads plain seconds and throws on bad text. Both text forms share one writer, with a
 * slower path for unusual values.
 */
#include "model/records/ModelDates.h"

#include "core/time/Clock.h"
#include "model/records/LocalZone.h"
#include "model/records/ReplyReadError.h"

namespace vantelo {

namespace {

QDateTime localFromWallClock(const QDate& date, const QTime& time)
{
    return LocalZone::system().fromWallClock(date, time);
}

// A cursor over the text (UTF-16 or UTF-8; the grammar is ASCII) with the
// small digit readers the grammar needs.
template <typename View>
struct Scanner {
    View text;
    qsizetype pos = 0;

    // Bytes pass through unsigned char, so a UTF-8 byte above 127 becomes a unit of 128 to 255 and
    // cannot match an ASCII character of the grammar.
    static char16_t unitAt(View view, qsizetype i)
    {
        if constexpr (std::is_same_v<View, QStringView>)
            return view[i].unicode();
        else
            return char16_t(static_cast<unsigned char>(view[size_t(i)]));
    }
    qsizetype size() const { return qsizetype(text.size()); }
    bool atEnd() const { return pos >= size(); }
    // The end reads as a null character, so take() with a grammar character simply fails there and
    // callers need no bounds check.
    char16_t peek() const { return atEnd() ? u'\0' : unitAt(text, pos); }
    bool take(char16_t c)
    {
        if (peek() != c)
            return false;
        ++pos;
        return true;
    }
    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    // Exactly `count` digits.
    bool digits(int count, int& value)
    {
        if (pos + count > size())
            return false;
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = unitAt(text, pos + i);
            if (!isDigit(c))
                return false;
            v = v * 10 + (c - u'0');
        }
        value = v;
        pos += count;
        return true;
    }
    qsizetype digitRun() const
    {
        qsizetype end = pos;
        while (end < size() && isDigit(unitAt(text, end)))
            ++end;
        return end - pos;
    }
};

template <typename View>
std::optional<QDateTime> parseIso8601Text(View text)
{
    Scanner<View> s{text};
    if (s.text.empty())
        return std::nullopt;

    int sign = 1;
    if (s.take(u'-'))
        sign = -1;
    else
        s.take(u'+');
    // In the basic form (no dashes) month and day follow the year's digits directly.
    const qsizetype run = s.digitRun();
    // A dash right after the first digit run marks the extended form. "20240131" has a run of 8
    // and no dash, so 4 digits are left for the year; "2024-01-31" has a run of 4, all of it year.
    const bool basic = s.pos + run >= s.size() || s.unitAt(s.text, s.pos + run) != u'-';
    const qsizetype yearDigits = basic ? run - 4 : run;
    // Also rejects runs too short to hold month and day, where the subtraction gives less than 4.
    // Past this check the digits are known to be there, so the result of reading the year is not
    // tested.
    if (yearDigits < 4 || yearDigits > 6)
        return std::nullopt;
    int year = 0;
    s.digits(int(yearDigits), year);
    year *= sign;
    int month = 0, day = 0;
    const bool dashes = s.take(u'-');
    // The second dash is required exactly when the first was present, so "2024-0131" fails.
    if (!s.digits(2, month) || (dashes && !s.take(u'-')) || !s.digits(2, day))
        return std::nullopt;

    int hour = 0, minute = 0, second = 0, millis = 0;
    std::optional<int> offsetSeconds;
    if (!s.atEnd()) {
        if (!s.take(u'T') && !s.take(u't') && !s.take(u' '))
            return std::nullopt;
        // A separator must be followed by an hour: "2024-01-31T" gives nothing.
        if (!s.digits(2, hour))
            return std::nullopt;
        // Minutes and seconds, each optionally after a colon.
        const auto nextPair = [&s](int& value) {
            // Puts back a colon that no digit pair follows. The leftover then fails the zone check
            // below, so "10:5" is rejected instead of being read as 10:00.
            const qsizetype save = s.pos;
            s.take(u':');
            if (s.digitRun() >= 2 && s.digits(2, value))
                return true;
            s.pos = save;
            return false;
        };
        // A fraction is read only after seconds; in "10:30.5" the point stays unread and the text
        // is rejected.
        if (nextPair(minute) && nextPair(second) && (s.peek() == u'.' || s.peek() == u',')) {
            ++s.pos;
            const qsizetype fraction = s.digitRun();
            if (fraction == 0)
                return std::nullopt;
            int value = 0;
            // Takes three digits and fills missing ones with zeros: ".5" gives 500 and ".123456"
            // gives 123. The position then moves past the whole run, however long.
            for (qsizetype i = 0; i < 3; ++i)
                value = value * 10 + (i < fraction ? s.unitAt(s.text, s.pos + i) - u'0' : 0);
            millis = value;
            s.pos += fraction;
        }
        if (!s.atEnd()) {
            s.take(u' ');
            if (s.take(u'Z') || s.take(u'z')) {
                offsetSeconds = 0;
            } else {
                int offsetSign = 0;
                if (s.take(u'+'))
                    offsetSign = 1;
                else if (s.take(u'-'))
                    offsetSign = -1;
                else
                    return std::nullopt;
                int offsetHours = 0, offsetMinutes = 0;
                if (!s.digits(2, offsetHours))
                    return std::nullopt;
                if (!s.atEnd()) {
                    s.take(u':');
                    if (!s.digits(2, offsetMinutes))
                        return std::nullopt;
                }
                // "+05:30" gives 19800 and "-03" gives -10800.
                offsetSeconds = offsetSign * (offsetHours * 3600 + offsetMinutes * 60);
            }
        }
        if (!s.atEnd())
            return std::nullopt;
    }

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    // The digit readers check no ranges; month 13, 30 February or hour 24 is caught here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (offsetSeconds) {
        QDateTime utc(date, time, Qt::UTC);
        // Local time is UTC plus the offset, so the offset is taken away: 10:00+05:30 becomes
        // 04:30 UTC.
        return utc.addSecs(-*offsetSeconds);
    }
    return localFromWallClock(date, time);
}

} // namespace

std::optional<QDateTime> parseIso8601(QStringView text) { return parseIso8601Text(text.trimmed()); }

std::optional<QDateTime> parseIso8601(std::string_view utf8)
{
    // Trimming a view moves only its bounds, so the bytes are parsed in place without building a
    // QString.
    const QByteArrayView trimmed = QByteArrayView(utf8.data(), qsizetype(utf8.size())).trimmed();
    return parseIso8601Text(std::string_view(trimmed.data(), size_t(trimmed.size())));
}

std::optional<QDateTime> parseIso8601(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return parseIso8601(QStringView(*text));
}

bool isUtc(const QDateTime& dateTime) { return dateTime.timeSpec() == Qt::UTC; }

QDateTime toLocalTime(const QDateTime& dateTime)
{
    if (!isUtc(dateTime))
        return dateTime;
    return LocalZone::system().fromUtcMillis(dateTime.toMSecsSinceEpoch());
}

namespace {

std::optional<QDateTime> asLocal(std::optional<QDateTime> parsed)
{
    if (parsed)
        return toLocalTime(*parsed);
    return parsed;
}

// The counterpart of asLocal: only a date-time without the UTC flag is converted, and the instant
// stays the same.
std::optional<QDateTime> asUtc(std::optional<QDateTime> parsed)
{
    if (parsed && !isUtc(*parsed))
        return parsed->toUTC();
    return parsed;
}

} // namespace

std::optional<QDateTime> parseLocalDateTime(const std::optional<QString>& text) { return asLocal(parseIso8601(text)); }

std::optional<QDateTime> parseLocalDateTime(const std::optional<std::string_view>& utf8)
{
    return utf8 ? asLocal(parseIso8601(*utf8)) : std::nullopt;
}

std::optional<QDateTime> parseUtcDateTime(const std::optional<QString>& text) { return asUtc(parseIso8601(text)); }

std::optional<QDateTime> parseUtcDateTime(const std::optional<std::string_view>& utf8)
{
    return utf8 ? asUtc(parseIso8601(*utf8)) : std::nullopt;
}

// The parameter `isUtc` hides the function of that name in this body. A true flag acts like an
// absent one: the result is returned as parsed.
std::optional<QDateTime> parseDateTimeColumn(const QString& text, std::optional<bool> isUtc)
{
    auto parsed = parseIso8601(QStringView(text));
    if (parsed && isUtc && !*isUtc)
        return toLocalTime(*parsed);
    return parsed;
}

std::optional<QDateTime> plexTimestamp(const std::optional<QString>& text, const char* field)
{
    // Only truly empty text counts as absent; text of blanks alone reaches the conversion and
    // throws, as does a number too large for 64 bits.
    if (!text || text->isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = text->trimmed().toLongLong(&ok);
    if (!ok)
        throw ReplyReadError::badFormat(QString::fromLatin1(field), QStringLiteral("an integer"), *text);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

namespace {

// Years outside 0 to 9999 get a sign and six digits: -44 gives "-000044" and 12024 gives
// "+012024".
QString yearText(int year)
{
    if (year >= 0 && year <= 9999)
        return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+"))
           + QStringLiteral("%1").arg(std::abs(year), 6, 10, QLatin1Char('0'));
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The same as dateTimeText for any date and time, valid or not.
QString formattedDateTimeText(const QDateTime& dateTime, QChar separator)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    QString out = yearText(d.year());
    out += u'-' + twoDigits(d.month()) + u'-' + twoDigits(d.day()) + separator + twoDigits(t.hour()) + u':'
           + twoDigits(t.minute()) + u':' + twoDigits(t.second()) + u'.'
           + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    if (isUtc(dateTime))
        out += u'Z';
    return out;
}

// `value` (0 or more) as `width` digits, zeros in front, at `at`; returns
// the position after them.
char16_t* putDigits(char16_t* at, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    return at + width;
}

// Written character by character: every stored song row carries a few of
// these, and a text built of formatted pieces cost more than the rest of the row.
QString dateTimeText(const QDateTime& dateTime, QChar separator)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    const int year = d.year();
    // putDigits needs values of 0 or more that fit their width, but an invalid QTime reports -1
    // for its parts and a year may need more than four digits. Such values take the formatted
    // path.
    if (!d.isValid() || !t.isValid() || year < 0 || year > 9999)
        return formattedDateTimeText(dateTime, separator);
    // The longest text is 24 units, 23 up to the milliseconds plus "Z". No terminator is needed,
    // as the length is passed to QString.
    char16_t text[32];
    char16_t* at = putDigits(text, year, 4);
    *at++ = u'-';
    at = putDigits(at, d.month(), 2);
    *at++ = u'-';
    at = putDigits(at, d.day(), 2);
    *at++ = separator.unicode();
    at = putDigits(at, t.hour(), 2);
    *at++ = u':';
    at = putDigits(at, t.minute(), 2);
    *at++ = u':';
    at = putDigits(at, t.second(), 2);
    *at++ = u'.';
    at = putDigits(at, t.msec(), 3);
    if (isUtc(dateTime))
        *at++ = u'Z';
    return QString(reinterpret_cast<const QChar*>(text), at - text);
}

} // namespace

QString iso8601Text(const QDateTime& dateTime) { return dateTimeText(dateTime, u'T'); }

QString dateTimeLogText(const QDateTime& dateTime) { return dateTimeText(dateTime, u' '); }

QDateTime nowLocal()
{
    const QDateTime now = Clock::instance().now();
    return isUtc(now) ? toLocalTime(now) : now;
}

QDateTime localTimeAfterEpoch(qint64 seconds)
{
    // The start carries a fixed offset that addSecs keeps, so later offset changes in the zone do
    // not shift the result: 86400 gives 00:00 on 2 January 1970.
    return localFromWallClock(QDate(1970, 1, 1), QTime(0, 0)).addSecs(seconds);
}

} // namespace vantelo
