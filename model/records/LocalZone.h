#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <QTimeZone>
#include <vector>

namespace vantelo {

// Local date-times for the readers, fast. Qt's own local-time conversions go
// through the C library, which re-reads the zone file on every call when TZ
// is unset (about 4 µs each), and a QTimeZone lookup costs a few hundred
// nanoseconds; a 10,000-song reply holds tens of thousands of dates. This
// keeps the zone's offset periods it has met and gives each date-time a
// fixed-offset zone equal to the zone's offset at that instant: the same
// instant, the same wall-clock fields, and never the UTC flag.
class LocalZone {
public:
    explicit LocalZone(QTimeZone zone);

    // The zone of the system, read once per thread.
    static LocalZone& system();

    // The instant `utcMillis` after the epoch, in this zone's local time.
    QDateTime fromUtcMillis(qint64 utcMillis);
    // A wall-clock date and time in this zone (across a change of offset the
    // earlier offset is taken, as the platform does).
    QDateTime fromWallClock(const QDate& date, const QTime& time);

    int offsetAt(qint64 utcMillis);

private:
    struct Period {
        qint64 start;  // inclusive, ms since the epoch
        qint64 end;    // exclusive
        int offsetSeconds;
    };
    const QTimeZone& fixedZone(int offsetSeconds);

    QTimeZone m_zone;
    std::vector<Period> m_periods;  // sorted by start, not overlapping
    QHash<int, QTimeZone> m_fixedZones;
};

} // namespace vantelo
