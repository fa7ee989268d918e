/*
 * Splits a width into equal columns and the gaps between them.
 */
#include "ui/widgets/CoverGridMetrics.h"

#include <algorithm>
#include <cmath>

namespace vantelo {

CoverGridMetrics coverGridMetrics(double usableWidth, double baseTileWidth, double columnSpacing)
{
    CoverGridMetrics metrics;
    const double usable = std::max(0.0, usableWidth);
    if (baseTileWidth > 0)
        metrics.columns = std::max(1, int(std::floor(usable / baseTileWidth)));
    // With 632 usable, base 200 and spacing 16, 3 columns fit and each gets (632 - 32) / 3 = 200.
    metrics.tileWidth = std::max(0.0, (usable - (metrics.columns - 1) * columnSpacing) / metrics.columns);
    return metrics;
}

} // namespace vantelo
