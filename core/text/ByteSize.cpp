/*
 * Chooses the unit from the base-1000 logarithm of the count, then scales.
 */
#include "core/text/ByteSize.h"

#include <array>
#include <cmath>

namespace vantelo {

QString formatByteSize(qint64 bytes, int decimals)
{
    if (bytes < 1)
        return QStringLiteral("0 B");
    static const std::array<const char*, 5> units{" B", " KB", " MB", " GB", " TB"};
    // 2500000 has a logarithm of about 2.13, floored to 2 for MB; the cap keeps the index inside
    // units.
    const int power = std::min<int>(int(std::floor(std::log(double(bytes)) / std::log(1000.0))), int(units.size()) - 1);
    const double value = double(bytes) / std::pow(1000.0, power);
    return QString::number(value, 'f', decimals) + QLatin1String(units[size_t(power)]);
}

} // namespace vantelo
