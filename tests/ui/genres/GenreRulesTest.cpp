/*
 * Checks the genre rules that need neither a page nor a server: the route a server kind opens, the
 * packing of a genre into a route's `extra`, the two colours of a tile and the split of a width
 * into columns. The colour rules take their randomness as a function, so drawsOf() can feed them
 * fixed numbers and exact colours can be expected. The real generator is tested by its bounds and
 * by comparing two of them.
 */
#include "ui/genres/GenreRoutes.h"
#include "ui/genres/GenreTileColours.h"
#include "ui/genres/GenresPageModel.h"

#include <QList>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

TEST(GenreRoutesTest, EachServerKindOpensWhatItCanShow)
{
    const struct {
        MusicServerType kind;
        const char* route;
    } cases[] = {
        {MusicServerType::subsonic, "genresDetail"}, {MusicServerType::navidrome, "genresDetail"},
        {MusicServerType::emby, "genresDetail"},     {MusicServerType::audioStation, "genresDetail"},
        {MusicServerType::jellyfin, "albums"},       {MusicServerType::plex, "albums"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(genreRouteName(c.kind), QString::fromLatin1(c.route)) << serverTypeName(c.kind).toStdString();
}

TEST(GenreRoutesTest, AGenreTravelsAsTheRoutesExtraObject)
{
    // Id and name differ and no field is left empty, so a swapped or dropped field can show in the
    // comparison below.
    const Genre rock = newGenre(QStringLiteral("g-7"), QStringLiteral("摇滚"), QStringLiteral("lib-2"),
                                QStringLiteral("emby"), 12, 3);
    const QVariantMap extra = genreRouteExtra(rock);
    // The album list reads these two.
    EXPECT_EQ(extra.value(QStringLiteral("id")), QStringLiteral("g-7"));
    EXPECT_EQ(extra.value(QStringLiteral("name")), QStringLiteral("摇滚"));
    EXPECT_EQ(genreFromRouteExtra(extra), rock);

    // Three shapes are refused: no value, a value that is not a map, and a map that has a name but
    // lacks the rest.
    EXPECT_FALSE(genreFromRouteExtra(QVariant()).has_value());
    EXPECT_FALSE(genreFromRouteExtra(QStringLiteral("Rock")).has_value()) << "not a genre's map";
    EXPECT_FALSE(genreFromRouteExtra(QVariantMap{{QStringLiteral("name"), QStringLiteral("Rock")}}).has_value());
}

// Hands out the given draws in turn.
ColourDraw drawsOf(QList<int> draws)
{
    // The position is shared, so copies of the returned function go on in one sequence. It wraps:
    // after 0, 50, 99 the next draw is 0 again. The list must not be empty, since its size is the
    // divisor.
    auto next = std::make_shared<qsizetype>(0);
    return [draws, next](int bound) {
        EXPECT_EQ(bound, 100);
        return draws.at((*next)++ % draws.size());
    };
}

// The base is 0 per channel for dark and 120 for light, and the draws go to red, green and blue in
// order: 0, 50, 99 on light gives 120, 170, 219.
TEST(GenreTileColoursTest, TheFirstColourIsTheThemesBasePlusTheDraws)
{
    const struct {
        bool dark;
        QList<int> draws;
        QColor first;
    } cases[] = {
        {true, {0, 50, 99}, QColor(0, 50, 99)},
        {false, {0, 50, 99}, QColor(120, 170, 219)},
        {true, {99, 99, 99}, QColor(99, 99, 99)},
        {false, {0, 0, 0}, QColor(120, 120, 120)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(genreTileColours(c.dark, drawsOf(c.draws)).first, c.first) << c.first.name().toStdString();
}

TEST(GenreTileColoursTest, TheSecondColourShiftsTheLightnessByOneFifthTowardsTheMiddle)
{
    // Dark tiles (lightness at most one half) get lighter, light ones darker.
    for (const bool dark : {true, false}) {
        // Dark gives (10, 60, 90), lightness 50/255 or about 0.196, so the second is near 0.396.
        // Light gives (130, 180, 210), about 0.667, so the second is near 0.467. The tolerance
        // absorbs rounding in the colour conversions.
        const GenreTileColours colours = genreTileColours(dark, drawsOf({10, 60, 90}));
        const double first = colours.first.toHsl().lightnessF();
        const double second = colours.second.toHsl().lightnessF();
        EXPECT_NEAR(second, first <= 0.5 ? first + 0.2 : first - 0.2, 0.005) << dark;
        EXPECT_NEAR(colours.second.toHsl().hslHueF(), colours.first.toHsl().hslHueF(), 0.005);
    }
    // A light first colour above one half goes darker.
    const GenreTileColours bright = genreTileColours(false, drawsOf({99, 99, 99}));
    // 120 + 99 in each channel makes a grey, which has no hue, so just the lightness is compared.
    EXPECT_EQ(bright.first, QColor(219, 219, 219));
    EXPECT_NEAR(bright.second.toHsl().lightnessF(), 219 / 255.0 - 0.2, 0.005);
}

TEST(GenreTileColoursTest, UnseededColoursStayInTheThemesBand)
{
    const ColourDraw draw = unseededColourDraw();
    for (int i = 0; i < 500; ++i) {
        const QColor dark = genreTileColours(true, draw).first;
        EXPECT_LT(std::max({dark.red(), dark.green(), dark.blue()}), 100) << dark.name().toStdString();
        const QColor light = genreTileColours(false, draw).first;
        EXPECT_GE(std::min({light.red(), light.green(), light.blue()}), 120) << light.name().toStdString();
        EXPECT_LE(std::max({light.red(), light.green(), light.blue()}), 219) << light.name().toStdString();
    }
    // Two generators do not repeat each other.
    QList<QColor> one, two;
    // Eight colours of three channels are 24 draws out of 100 values, so two independent
    // generators practically cannot agree by chance.
    const ColourDraw other = unseededColourDraw();
    for (int i = 0; i < 8; ++i) {
        one << genreTileColours(true, draw).first;
        two << genreTileColours(true, other).first;
    }
    EXPECT_NE(one, two);
}

TEST(GenresGridTest, ColumnsOfAtLeast160FillTheWidth)
{
    // The column count is the width divided by 160, rounded down but at least 1: 479 gives 2
    // columns of 239.5. Below 160 a single column takes the whole width, and a width of 0 still
    // gives one column, so nothing is divided by zero.
    const struct {
        double width;
        int columns;
        double tileWidth;
    } cases[] = {
        {480, 3, 160}, {479, 2, 239.5}, {1000, 6, 1000 / 6.0}, {160, 1, 160}, {100, 1, 100}, {0, 1, 0},
    };
    for (const auto& c : cases) {
        const CoverGridMetrics metrics = GenresPageModel::tileMetrics(c.width);
        EXPECT_EQ(metrics.columns, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(metrics.tileWidth, c.tileWidth) << c.width;
    }
}

} // namespace
