/*
 * Finds the pie section under a point. The point becomes a distance from the box's centre and a
 * clockwise angle from the top, then the sections' sweeps are added up until one passes that
 * angle. The QML entry only converts its values to doubles first.
 */
#include "ui/shell/widgets/PieChartGeometry.h"

#include <cmath>
#include <numbers>

namespace vantelo {

int pieSectionAt(const QList<double>& values, double x, double y, double width, double height, double innerRadius,
                 double outerRadius)
{
    const double dx = x - width / 2;
    const double dy = y - height / 2;
    const double distance = std::hypot(dx, dy);
    if (distance < innerRadius || distance > outerRadius)
        return -1;
    double total = 0;
    for (double value : values)
        total += std::max(0.0, value);
    if (!(total > 0))
        return -1;
    // Screen y grows downwards, so atan2 runs clockwise; the pie starts at the top.
    constexpr double turn = 2 * std::numbers::pi;
    // Straight above the centre atan2 gives -pi/2, so the quarter turn makes it 0. Only the upper
    // left quarter stays negative and gets a full turn added.
    double angle = std::atan2(dy, dx) + std::numbers::pi / 2;
    if (angle < 0)
        angle += turn;
    double end = 0;
    int last = -1;
    for (int i = 0; i < values.size(); ++i) {
        const double value = std::max(0.0, values[i]);
        // Skipped values keep their index: {1, 0, 3} answers 0 or 2.
        if (value <= 0)
            continue;
        end += value / total * turn;
        last = i;
        if (angle < end)
            return i;
    }
    return last; // rounding at the very end of the last sweep
}

int PieChartGeometry::sectionAt(const QVariantList& values, double x, double y, double width, double height,
                                double innerRadius, double outerRadius) const
{
    QList<double> numbers;
    numbers.reserve(values.size());
    for (const QVariant& value : values)
        numbers.append(value.toDouble());
    return pieSectionAt(numbers, x, y, width, height, innerRadius, outerRadius);
}

} // namespace vantelo
