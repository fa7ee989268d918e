#pragma once

#include <QImage>
#include <QRgb>
#include <optional>

namespace vantelo {

// The six swatches a picture's palette offers, each absent when no colour of
// the picture fits it.
struct BackgroundPalette {
    std::optional<QRgb> darkMuted;
    std::optional<QRgb> muted;
    std::optional<QRgb> lightMuted;
    std::optional<QRgb> darkVibrant;
    std::optional<QRgb> vibrant;
    std::optional<QRgb> lightVibrant;

    // The first swatch present in the order dark muted, muted, light muted,
    // dark vibrant, vibrant, light vibrant: the seed colour a background gives.
    std::optional<QRgb> seedColor() const;
};

// Quantises the picture's colours (scaled down first) into a few hundred
// boxes, leaves out near-black and near-white, and picks for each swatch the
// box closest to its saturation and lightness, weighed by how much of the
// picture it covers; a box serves one swatch at most.
BackgroundPalette extractPalette(const QImage& image);

} // namespace vantelo
