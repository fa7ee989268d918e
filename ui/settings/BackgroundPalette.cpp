/*
 * Reduces a picture to at most six swatches and chooses one of them as a seed colour.
 * extractPalette has paletteCandidates sample the picture, sort its pixels into colour boxes and
 * turn the filled boxes into averaged candidates. pickSwatch then scores those candidates against
 * one target at a time and marks the winner in a shared `used` list, so the order of the picks
 * decides who gets a colour that fits several targets. seedColor afterwards only looks at which
 * swatches are present.
 */
#include "ui/settings/BackgroundPalette.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vantelo {

namespace {

// Pixels looked at: the picture is scaled to about this many.
constexpr int kPaletteSampleArea = 112 * 112;
// Four bits a channel: 4096 boxes.
constexpr int kPaletteBits = 4;

// Channel sums and pixel count of one box. colour() is their average and divides by `population`,
// so it must not be called on an empty box.
struct PaletteBox {
    qint64 red = 0;
    qint64 green = 0;
    qint64 blue = 0;
    int population = 0;
    QRgb colour() const
    {
        return qRgb(int(red / population), int(green / population), int(blue / population));
    }
};

struct PaletteCandidate {
    QRgb colour;
    double saturation;
    double lightness;
    int population;
};

// The ranges a candidate must lie in, both ends included, and the values inside them that score
// best.
struct PaletteTarget {
    double minLightness, targetLightness, maxLightness;
    double minSaturation, targetSaturation, maxSaturation;
};

// The ranges overlap: a colour with saturation 0.38 and lightness 0.6 fits the vibrant, light
// vibrant, muted and light muted targets alike.
constexpr PaletteTarget kLightVibrant{0.55, 0.74, 1.0, 0.35, 1.0, 1.0};
constexpr PaletteTarget kVibrant{0.3, 0.5, 0.7, 0.35, 1.0, 1.0};
constexpr PaletteTarget kDarkVibrant{0.0, 0.26, 0.45, 0.35, 1.0, 1.0};
constexpr PaletteTarget kLightMuted{0.55, 0.74, 1.0, 0.0, 0.3, 0.4};
constexpr PaletteTarget kMuted{0.3, 0.5, 0.7, 0.0, 0.3, 0.4};
constexpr PaletteTarget kDarkMuted{0.0, 0.26, 0.45, 0.0, 0.3, 0.4};

// Near-black and near-white say nothing about a picture's colour.
bool paletteIgnores(double lightness) { return lightness <= 0.05 || lightness >= 0.95; }

std::vector<PaletteCandidate> paletteCandidates(const QImage& image)
{
    QImage sample = image.convertToFormat(QImage::Format_RGB32);
    const qint64 area = qint64(sample.width()) * sample.height();
    if (area > kPaletteSampleArea) {
        // Both sides shrink by the square root of the area ratio: 4000 x 3000 gives a scale of
        // about 0.0323 and a sample of 129 x 96. The lower bound of 1 keeps a very thin strip from
        // scaling to nothing.
        const double scale = std::sqrt(double(kPaletteSampleArea) / double(area));
        sample = sample.scaled(std::max(1, int(sample.width() * scale)), std::max(1, int(sample.height() * scale)),
                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    std::vector<PaletteBox> boxes(1 << (3 * kPaletteBits));
    constexpr int shift = 8 - kPaletteBits;
    for (int y = 0; y < sample.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(sample.constScanLine(y));
        for (int x = 0; x < sample.width(); ++x) {
            const QRgb pixel = line[x];
            // The top four bits of red, green and blue side by side. For 200, 100, 50 they are 12,
            // 6 and 3, so the index is 12 * 256 + 6 * 16 + 3 = 3171.
            const int index = ((qRed(pixel) >> shift) << (2 * kPaletteBits)) | ((qGreen(pixel) >> shift) << kPaletteBits) |
                              (qBlue(pixel) >> shift);
            PaletteBox& box = boxes[size_t(index)];
            box.red += qRed(pixel);
            box.green += qGreen(pixel);
            box.blue += qBlue(pixel);
            ++box.population;
        }
    }
    std::vector<PaletteCandidate> candidates;
    for (const PaletteBox& box : boxes) {
        // Must come before colour(), which would divide by zero here.
        if (box.population == 0)
            continue;
        const QColor colour = QColor::fromRgb(box.colour());
        const double lightness = colour.lightnessF();
        if (paletteIgnores(lightness))
            continue;
        candidates.push_back({box.colour(), std::max(0.0, double(colour.hslSaturationF())), lightness, box.population});
    }
    return candidates;
}

// Takes the best unused candidate inside the target's ranges and marks it used; with none in range
// the swatch stays absent. `maxPopulation` must be above zero.
std::optional<QRgb> pickSwatch(std::vector<PaletteCandidate>& candidates, std::vector<bool>& used,
                               const PaletteTarget& target, int maxPopulation)
{
    std::optional<size_t> best;
    double bestScore = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const PaletteCandidate& c = candidates[i];
        if (used[i] || c.saturation < target.minSaturation || c.saturation > target.maxSaturation ||
            c.lightness < target.minLightness || c.lightness > target.maxLightness)
            continue;
        // The weights add up to 1, and lightness counts for more than half. For kVibrant,
        // saturation 0.8, lightness 0.6 and half the largest population give 0.192 + 0.468 + 0.12
        // = 0.78.
        const double score = 0.24 * (1 - std::abs(c.saturation - target.targetSaturation)) +
                             0.52 * (1 - std::abs(c.lightness - target.targetLightness)) +
                             0.24 * double(c.population) / double(maxPopulation);
        // Scores in range are never negative, so the first fitting candidate beats -1. On a tie
        // the earlier box stays.
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (!best)
        return std::nullopt;
    used[*best] = true;
    return candidates[*best].colour;
}

} // namespace

std::optional<QRgb> BackgroundPalette::seedColor() const
{
    // Presence alone decides, not score or coverage, and the loop hands back a copy of the colour.
    for (const std::optional<QRgb>& swatch : {darkMuted, muted, lightMuted, darkVibrant, vibrant, lightVibrant})
        if (swatch)
            return *swatch;
    return std::nullopt;
}

BackgroundPalette extractPalette(const QImage& image)
{
    BackgroundPalette palette;
    if (image.isNull())
        return palette;
    std::vector<PaletteCandidate> candidates = paletteCandidates(image);
    if (candidates.empty())
        return palette;
    // Taken after near-black and near-white are gone, so a large white area does not push down the
    // coverage share of the real colours.
    int maxPopulation = 0;
    for (const PaletteCandidate& c : candidates)
        maxPopulation = std::max(maxPopulation, c.population);
    std::vector<bool> used(candidates.size(), false);
    // Vibrant swatches choose first, as the colours that stand out.
    palette.vibrant = pickSwatch(candidates, used, kVibrant, maxPopulation);
    palette.lightVibrant = pickSwatch(candidates, used, kLightVibrant, maxPopulation);
    palette.darkVibrant = pickSwatch(candidates, used, kDarkVibrant, maxPopulation);
    // The muted targets choose from what is left. If the only candidate has saturation 0.38 and
    // lightness 0.5, vibrant takes it and muted stays absent.
    palette.muted = pickSwatch(candidates, used, kMuted, maxPopulation);
    palette.lightMuted = pickSwatch(candidates, used, kLightMuted, maxPopulation);
    // Chooses last although seedColor asks for it first.
    palette.darkMuted = pickSwatch(candidates, used, kDarkMuted, maxPopulation);
    return palette;
}

} // namespace vantelo
