#include "model/records/LocalZone.h"

#include <algorithm>
#include <limits>

namespace vantelo {

LocalZone::LocalZone(QTimeZone zone) : m_zone(std::move(zone)) {}

LocalZone& LocalZone::system()
{
    thread_local LocalZone zone(QTimeZone::systemTimeZone());
    return zone;
}

int LocalZone::offsetAt(qint64 utcMillis)
{
    auto next = std::upper_bound(m_periods.begin(), m_periods.end(), utcMillis,
                                 [](qint64 at, const Period& period) { return at < period.start; });
    if (next != m_periods.begin()) {
        const Period& period = *(next - 1);
        if (utcMillis < period.end)
            return period.offsetSeconds;
    }
    // A period not met yet: ask the zone once for its offset and the
    // transitions around it.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMillis, Qt::UTC);
    const int offset = m_zone.offsetFromUtc(at);
    const QTimeZone::OffsetData previous = m_zone.previousTransition(at.addMSecs(1));
    const QTimeZone::OffsetData following = m_zone.nextTransition(at);
    Period period{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), offset};
    if (previous.atUtc.isValid())
        period.start = previous.atUtc.toMSecsSinceEpoch();
    if (following.atUtc.isValid())
        period.end = following.atUtc.toMSecsSinceEpoch();
    if (period.start > utcMillis || period.end <= utcMillis)
        period = {utcMillis, utcMillis + 1, offset};  // the zone gave no usable bounds
    // Keep the list free of overlaps: a new period replaces any it overlaps.
    const auto first = std::lower_bound(m_periods.begin(), m_periods.end(), period.start,
                                        [](const Period& p, qint64 start) { return p.end <= start; });
    auto last = first;
    while (last != m_periods.end() && last->start < period.end)
        ++last;
    m_periods.insert(m_periods.erase(first, last), period);
    return offset;
}

const QTimeZone& LocalZone::fixedZone(int offsetSeconds)
{
    auto it = m_fixedZones.find(offsetSeconds);
    if (it == m_fixedZones.end())
        it = m_fixedZones.insert(offsetSeconds, QTimeZone(offsetSeconds));
    return *it;
}

QDateTime LocalZone::fromUtcMillis(qint64 utcMillis)
{
    return QDateTime::fromMSecsSinceEpoch(utcMillis, fixedZone(offsetAt(utcMillis)));
}

QDateTime LocalZone::fromWallClock(const QDate& date, const QTime& time)
{
    const qint64 wallAsUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // The offset in force at the instant the wall clock names; a second look
    // settles times near a change of offset.
    int offset = offsetAt(wallAsUtc);
    offset = offsetAt(wallAsUtc - qint64(offset) * 1000);
    return fromUtcMillis(wallAsUtc - qint64(offset) * 1000);
}

} // namespace vantelo
