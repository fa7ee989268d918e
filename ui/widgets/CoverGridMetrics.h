#pragma once

#include <QMetaType>

namespace vantelo {

// Columns and tile width of a grid of covers: as many tiles of at least the
// base width as fit the usable width, stretched to fill it. A body narrower
// than one tile still gets one column, so no grid ever shows nothing.
struct CoverGridMetrics
{
    Q_GADGET
    Q_PROPERTY(int columns MEMBER columns CONSTANT)
    Q_PROPERTY(double tileWidth MEMBER tileWidth CONSTANT)

public:
    int columns = 1;
    double tileWidth = 0;

    friend bool operator==(const CoverGridMetrics&, const CoverGridMetrics&) = default;
};

// usableWidth is the body width without the grid's side padding.
CoverGridMetrics coverGridMetrics(double usableWidth, double baseTileWidth, double columnSpacing = 16);

} // namespace vantelo
