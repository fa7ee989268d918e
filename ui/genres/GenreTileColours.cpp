/*
 * Draws a tile's first colour channel by channel and derives the second by shifting only its
 * lightness in HSL. The random numbers come in through a ColourDraw, so a caller can supply its
 * own.
 */
#include "ui/genres/GenreTileColours.h"

#include <QRandomGenerator>
#include <memory>

namespace vantelo {

namespace {

constexpr int kLightBase = 120;
constexpr int kDarkBase = 0;
constexpr int kSpread = 100;
constexpr double kLightnessStep = 0.2;

} // namespace

ColourDraw unseededColourDraw()
{
    // Copies of the returned function share this one generator, so they continue one sequence
    // instead of repeating it.
    auto generator = std::make_shared<QRandomGenerator>(QRandomGenerator::securelySeeded());
    return [generator](int bound) { return int(generator->bounded(bound)); };
}

GenreTileColours genreTileColours(bool dark, const ColourDraw& draw)
{
    const int base = dark ? kDarkBase : kLightBase;
    const int red = base + draw(kSpread);
    const int green = base + draw(kSpread);
    const int blue = base + draw(kSpread);
    const QColor first = QColor::fromRgb(red, green, blue);
    const QColor hsl = first.toHsl();
    const double lightness = hsl.lightnessF();
    // The shift cannot leave 0 to 1: a grey of 120 has lightness 0.47 and becomes 0.67.
    const double shifted = lightness <= 0.5 ? lightness + kLightnessStep : lightness - kLightnessStep;
    return {first, QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), shifted).toRgb()};
}

} // namespace vantelo
