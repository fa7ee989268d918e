#include "ui/widgets/CoverGridMetrics.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

struct GridCase
{
    double usable;
    double base;
    int columns;
    double tileWidth;
};

class CoverGridMetricsTest : public testing::TestWithParam<GridCase>
{};

TEST_P(CoverGridMetricsTest, FitsTilesOfAtLeastTheBaseWidth)
{
    const GridCase c = GetParam();
    const CoverGridMetrics metrics = coverGridMetrics(c.usable, c.base);
    EXPECT_EQ(metrics.columns, c.columns);
    EXPECT_DOUBLE_EQ(metrics.tileWidth, c.tileWidth);
}

INSTANTIATE_TEST_SUITE_P(Widths, CoverGridMetricsTest,
    testing::Values(
        // A 1000-wide window less 32 of padding: 8 columns of 107.
        GridCase{968, 108, 8, 107},
        GridCase{568, 108, 5, (568 - 64) / 5.0},
        GridCase{968, 120, 8, (968 - 112) / 8.0},
        // Narrower than one tile, or nothing at all: still one column.
        GridCase{100, 108, 1, 100},
        GridCase{-32, 108, 1, 0},
        GridCase{108, 108, 1, 108}));

} // namespace
