/*
 * Derives a whole set of interface colours from one seed, and separately turns a fixed design
 * colour toward another hue. The scheme takes only the hue from the seed, builds six palettes with
 * fixed chromas, and picks one tone per role for light or dark. The role table pairs each name
 * with a member pointer, so callers can walk a scheme without naming its fields.
 */
#include "ui/theme/ColorScheme.h"

#include "ui/theme/Hct.h"
#include "ui/theme/TonalPalette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantelo {

namespace {

// The array size is deduced from the entries. A role added to ColorScheme must also be entered
// here, or colorRoles will not list it.
constexpr std::array kRoles{
    ColorRole{"primary", &ColorScheme::primary},
    ColorRole{"onPrimary", &ColorScheme::onPrimary},
    ColorRole{"primaryContainer", &ColorScheme::primaryContainer},
    ColorRole{"onPrimaryContainer", &ColorScheme::onPrimaryContainer},
    ColorRole{"secondary", &ColorScheme::secondary},
    ColorRole{"onSecondary", &ColorScheme::onSecondary},
    ColorRole{"secondaryContainer", &ColorScheme::secondaryContainer},
    ColorRole{"onSecondaryContainer", &ColorScheme::onSecondaryContainer},
    ColorRole{"tertiary", &ColorScheme::tertiary},
    ColorRole{"onTertiary", &ColorScheme::onTertiary},
    ColorRole{"tertiaryContainer", &ColorScheme::tertiaryContainer},
    ColorRole{"onTertiaryContainer", &ColorScheme::onTertiaryContainer},
    ColorRole{"error", &ColorScheme::error},
    ColorRole{"onError", &ColorScheme::onError},
    ColorRole{"errorContainer", &ColorScheme::errorContainer},
    ColorRole{"onErrorContainer", &ColorScheme::onErrorContainer},
    ColorRole{"outline", &ColorScheme::outline},
    ColorRole{"outlineVariant", &ColorScheme::outlineVariant},
    ColorRole{"background", &ColorScheme::background},
    ColorRole{"onBackground", &ColorScheme::onBackground},
    ColorRole{"surface", &ColorScheme::surface},
    ColorRole{"onSurface", &ColorScheme::onSurface},
    ColorRole{"surfaceVariant", &ColorScheme::surfaceVariant},
    ColorRole{"onSurfaceVariant", &ColorScheme::onSurfaceVariant},
    ColorRole{"inverseSurface", &ColorScheme::inverseSurface},
    ColorRole{"onInverseSurface", &ColorScheme::onInverseSurface},
    ColorRole{"inversePrimary", &ColorScheme::inversePrimary},
    ColorRole{"shadow", &ColorScheme::shadow},
    ColorRole{"scrim", &ColorScheme::scrim},
    ColorRole{"surfaceTint", &ColorScheme::surfaceTint},
    ColorRole{"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest},
    ColorRole{"surfaceContainerLow", &ColorScheme::surfaceContainerLow},
    ColorRole{"surfaceContainer", &ColorScheme::surfaceContainer},
    ColorRole{"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
    ColorRole{"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest},
};

// The light and the dark tone of one role.
struct Tones {
    double light;
    double dark;
    // The parameter hides the field of the same name, hence this->dark.
    double of(bool dark) const { return dark ? this->dark : light; }
};

} // namespace

// The span points at an array with static storage, so it stays valid for the whole run.
std::span<const ColorRole> colorRoles() { return kRoles; }

ColorScheme tonalSpotScheme(QRgb seed, bool dark)
{
    // The seed's chroma and tone go unused, so a pale and a vivid seed of the same hue give the
    // same scheme.
    const Hct source = Hct::fromArgb(seed);
    const TonalPalette primary(source.hue(), 36.0);
    const TonalPalette secondary(source.hue(), 16.0);
    // The sum can pass a full turn: a seed hue of 330 gives 390, which wraps to 30.
    const TonalPalette tertiary(sanitizeDegrees(source.hue() + 60.0), 24.0);
    const TonalPalette neutral(source.hue(), 6.0);
    const TonalPalette neutralVariant(source.hue(), 8.0);
    // Fixed hue and chroma, so error colours do not follow the seed.
    const TonalPalette error(25.0, 84.0);
    // Each pair below is the light tone, then the dark one: {40, 80} picks tone 40 in a light
    // scheme and 80 in a dark one.
    const auto at = [dark](const TonalPalette& palette, Tones tones) { return palette.tone(tones.of(dark)); };

    ColorScheme s;
    s.dark = dark;
    s.primary = at(primary, {40, 80});
    // Text and icons stay readable through tone distance: 100 on 40 in light and 20 on 80 in dark
    // are both 60 apart. The container pairs are 80 apart in light and 60 in dark. Changing one
    // tone of a pair means checking its partner.
    s.onPrimary = at(primary, {100, 20});
    s.primaryContainer = at(primary, {90, 30});
    s.onPrimaryContainer = at(primary, {10, 90});
    s.secondary = at(secondary, {40, 80});
    s.onSecondary = at(secondary, {100, 20});
    s.secondaryContainer = at(secondary, {90, 30});
    s.onSecondaryContainer = at(secondary, {10, 90});
    s.tertiary = at(tertiary, {40, 80});
    s.onTertiary = at(tertiary, {100, 20});
    s.tertiaryContainer = at(tertiary, {90, 30});
    s.onTertiaryContainer = at(tertiary, {10, 90});
    s.error = at(error, {40, 80});
    s.onError = at(error, {100, 20});
    s.errorContainer = at(error, {90, 30});
    s.onErrorContainer = at(error, {10, 90});
    s.outline = at(neutralVariant, {50, 60});
    s.outlineVariant = at(neutralVariant, {80, 30});
    s.background = at(neutral, {98, 6});
    s.onBackground = at(neutral, {10, 90});
    s.surface = at(neutral, {98, 6});
    s.onSurface = at(neutral, {10, 90});
    s.surfaceVariant = at(neutralVariant, {90, 30});
    s.onSurfaceVariant = at(neutralVariant, {30, 80});
    // The inverse roles run against the mode: a light scheme gets a dark surface of tone 20, a
    // dark one a light surface of tone 90. inversePrimary is primary's pair swapped.
    s.inverseSurface = at(neutral, {20, 90});
    s.onInverseSurface = at(neutral, {95, 20});
    s.inversePrimary = at(primary, {80, 40});
    s.shadow = neutral.tone(0);
    s.scrim = neutral.tone(0);
    // Copies a finished colour, so it must come after primary is set.
    s.surfaceTint = s.primary;
    // From lowest to highest the containers move away from the extreme of their mode: light goes
    // down from 100 to 90, dark goes up from 4 to 22.
    s.surfaceContainerLowest = at(neutral, {100, 4});
    s.surfaceContainerLow = at(neutral, {96, 10});
    s.surfaceContainer = at(neutral, {94, 12});
    s.surfaceContainerHigh = at(neutral, {92, 17});
    s.surfaceContainerHighest = at(neutral, {90, 22});
    return s;
}

QRgb harmonize(QRgb design, QRgb source)
{
    const Hct from = Hct::fromArgb(design);
    const Hct to = Hct::fromArgb(source);
    // The shorter way round the circle: hues 350 and 10 differ by 340, which folds to 180 - 160 =
    // 20. The rotation is then 10, below the limit of 15.
    const double difference = 180.0 - std::abs(std::abs(from.hue() - to.hue()) - 180.0);
    const double rotation = std::min(difference * 0.5, 15.0);
    // With equal hues the design colour is returned bit for bit, without rounding on the way
    // through Hct.
    if (rotation == 0.0)
        return design;
    // Toward the source hue along the shorter way round.
    const double direction = sanitizeDegrees(to.hue() - from.hue()) <= 180.0 ? 1.0 : -1.0;
    // From 350 toward 10 the difference wraps to 20, so the direction is +1 and the hue becomes
    // 360, wrapped to 0. Hct::from lowers the chroma when the new hue cannot hold it at this tone.
    return Hct::from(sanitizeDegrees(from.hue() + rotation * direction), from.chroma(), from.tone()).argb();
}

} // namespace vantelo
