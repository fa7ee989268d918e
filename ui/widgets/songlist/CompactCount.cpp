#include "ui/widgets/songlist/CompactCount.h"

#include <cmath>

namespace vantelo {

namespace {

// x (0 <= x < 2^53) with one decimal, rounded on its exact binary value:
// x = m · 2^e with an integer m of at most 53 bits, so 10·m stays exact.
QString oneDecimal(double x)
{
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent);
    const auto mantissa = static_cast<unsigned __int128>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;  // x = mantissa / 2^shift
    const unsigned __int128 tenfold = mantissa * 10;
    unsigned __int128 tenths = tenfold;
    if (shift > 0) {
        const unsigned __int128 one = static_cast<unsigned __int128>(1) << shift;
        tenths = tenfold >> shift;
        if (2 * (tenfold & (one - 1)) >= one)
            ++tenths;
    } else {
        tenths = tenfold << -shift;
    }
    const auto whole = static_cast<qint64>(tenths / 10);
    const auto decimal = static_cast<int>(tenths % 10);
    return QString::number(whole) + QLatin1Char('.') + QString::number(decimal);
}

} // namespace

QString formatCompactCount(qint64 n)
{
    if (n < 1000)
        return QString::number(n);
    if (n < 1000000)
        return oneDecimal(static_cast<double>(n) / 1000.0) + QLatin1Char('k');
    return oneDecimal(static_cast<double>(n) / 1000000.0) + QLatin1Char('m');
}

} // namespace vantelo
