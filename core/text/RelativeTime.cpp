/*
 * Divides the seconds between two moments by each unit, largest first, and words the first unit
 * that fits at least once, with separate messages for one and for several.
 */
#include "core/text/RelativeTime.h"

#include "core/text/Message.h"

#include <array>

namespace vantelo {

namespace {

const Message kJustNow{"relativeJustNow", "刚刚", "剛剛", "justo ahora", "just now"};
const Message kMinute{"relativeMinute", "1 分钟前", "1 分鐘前", "hace 1 minuto", "a minute ago"};
const Message kMinutes{"relativeMinutes", "%1 分钟前", "%1 分鐘前", "hace %1 minutos", "%1 minutes ago"};
const Message kHour{"relativeHour", "1 小时前", "1 小時前", "hace 1 hora", "an hour ago"};
const Message kHours{"relativeHours", "%1 小时前", "%1 小時前", "hace %1 horas", "%1 hours ago"};
const Message kDay{"relativeDay", "1 天前", "1 天前", "hace 1 día", "a day ago"};
const Message kDays{"relativeDays", "%1 天前", "%1 天前", "hace %1 días", "%1 days ago"};
const Message kMonth{"relativeMonth", "1 个月前", "1 個月前", "hace 1 mes", "a month ago"};
const Message kMonths{"relativeMonths", "%1 个月前", "%1 個月前", "hace %1 meses", "%1 months ago"};
const Message kYear{"relativeYear", "1 年前", "1 年前", "hace 1 año", "a year ago"};
const Message kYears{"relativeYears", "%1 年前", "%1 年前", "hace %1 años", "%1 years ago"};

// The length of a unit with its singular and plural texts, held by reference to the constants
// above.
struct Unit {
    qint64 seconds;
    const Message& one;
    const Message& many;
};

} // namespace

QString relativeTimeText(const QDateTime& then, const QDateTime& now)
{
    // Largest unit first.
    static const std::array<Unit, 5> units{{{365 * 86400, kYear, kYears},
                                            {30 * 86400, kMonth, kMonths},
                                            {86400, kDay, kDays},
                                            {3600, kHour, kHours},
                                            {60, kMinute, kMinutes}}};
    const qint64 elapsed = then.secsTo(now);
    for (const Unit& unit : units) {
        // Division truncates: 59 days give 0 years, then 1 month, so "a month ago"; 364 days give
        // "12 months ago", not a year.
        const qint64 count = elapsed / unit.seconds;
        if (count == 1)
            return unit.one.text();
        if (count > 1)
            return unit.many.text().arg(count);
    }
    // Reached from 0 to 59 seconds, and when elapsed is negative, as the quotients are then zero
    // or below and fail both tests.
    return kJustNow.text();
}

} // namespace vantelo
