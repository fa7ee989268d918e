#pragma once

#include <QObject>
#include <QVariantList>

namespace vantelo {

// Which section of a pie lies under a point. The pie starts at the top and
// runs clockwise, each section's sweep in proportion to its value; a ring
// between `innerRadius` and `outerRadius` around the box's centre.
int pieSectionAt(const QList<double>& values, double x, double y, double width, double height, double innerRadius,
                 double outerRadius);

// QML: `PieChartGeometry.sectionAt(values, x, y, width, height, inner, outer)`,
// -1 outside the ring or over an empty pie.
class PieChartGeometry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE int sectionAt(const QVariantList& values, double x, double y, double width, double height,
                              double innerRadius, double outerRadius) const;
};

} // namespace vantelo
