/*
 * Prints doubles and durations as log text that does not depend on the user's locale.
 */
#include "core/bloc/TextForm.h"

#include <QLocale>
#include <cmath>

namespace vantelo {

QString printedDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole numbers keep one decimal so a double never reads like an integer.
    if (value == std::trunc(value) && std::fabs(value) < 1e21)
        return QString::number(value, 'f', 1);
    // Uses the fewest digits that read back as the same double; whole numbers from 1e21 up also
    // land here, printed as 1e+21.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString printedDuration(std::chrono::microseconds value)
{
    using namespace std::chrono;
    // The sign comes off first, since division and remainder of a negative count would put a minus
    // into several parts. For example, 3723000045 microseconds give 1:02:03.000045.
    const bool negative = value.count() < 0;
    const qint64 total = negative ? -value.count() : value.count();
    const qint64 hours = total / 3'600'000'000LL;
    const qint64 minutes = total / 60'000'000LL % 60;
    const qint64 seconds = total / 1'000'000LL % 60;
    const qint64 micros = total % 1'000'000LL;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(hours) + QLatin1Char(':')
           + QStringLiteral("%1:%2.%3")
                 .arg(minutes, 2, 10, QLatin1Char('0'))
                 .arg(seconds, 2, 10, QLatin1Char('0'))
                 .arg(micros, 6, 10, QLatin1Char('0'));
}

} // namespace vantelo
