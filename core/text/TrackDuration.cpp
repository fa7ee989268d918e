/*
 * Splits the seconds into quotient and remainder by 60; two digits are a minimum, so 6000 s give
 * "100:00".
 */
#include "core/text/TrackDuration.h"

#include <algorithm>

namespace vantelo {

QString formatTrackDuration(std::chrono::seconds duration)
{
    const qint64 seconds = std::max<qint64>(0, duration.count());
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace vantelo
