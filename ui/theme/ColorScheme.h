#pragma once

#include <QRgb>
#include <QString>
#include <span>

namespace vantelo {

// The colour roles of a Material 3 scheme, each a 32-bit ARGB value.
struct ColorScheme {
    bool dark = false;
    QRgb primary = 0, onPrimary = 0, primaryContainer = 0, onPrimaryContainer = 0;
    QRgb secondary = 0, onSecondary = 0, secondaryContainer = 0, onSecondaryContainer = 0;
    QRgb tertiary = 0, onTertiary = 0, tertiaryContainer = 0, onTertiaryContainer = 0;
    QRgb error = 0, onError = 0, errorContainer = 0, onErrorContainer = 0;
    QRgb outline = 0, outlineVariant = 0;
    QRgb background = 0, onBackground = 0;
    QRgb surface = 0, onSurface = 0, surfaceVariant = 0, onSurfaceVariant = 0;
    QRgb inverseSurface = 0, onInverseSurface = 0, inversePrimary = 0;
    QRgb shadow = 0, scrim = 0, surfaceTint = 0;
    QRgb surfaceContainerLowest = 0, surfaceContainerLow = 0, surfaceContainer = 0;
    QRgb surfaceContainerHigh = 0, surfaceContainerHighest = 0;

    bool operator==(const ColorScheme&) const = default;
};

struct ColorRole {
    const char* name;
    QRgb ColorScheme::*value;
};

// Every role by its name: the thirty of the colour-role preview in their
// order, then the surface containers.
std::span<const ColorRole> colorRoles();

// The tonal-spot scheme of `seed` at the standard contrast: a calm primary of
// the seed's hue (chroma 36), muted secondary (16), a tertiary 60° further
// round (24) and near-grey neutrals (6 and 8).
ColorScheme tonalSpotScheme(QRgb seed, bool dark);

// `design` turned toward `source` by half their hue difference, at most 15°,
// keeping its chroma and tone.
QRgb harmonize(QRgb design, QRgb source);

} // namespace vantelo
