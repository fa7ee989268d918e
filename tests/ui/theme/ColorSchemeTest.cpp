/*
 * Checks the colour side of the theme, from the arithmetic up to the choices made from settings.
 * The scheme tests compare generated roles with fixed reference colours, the Hct and harmonize
 * tests check conversion and hue turning, and the ThemeData tests check which seed and which
 * brightness win. Comparisons with references allow one step per channel, while schemes built from
 * the same seed must be equal.
 */
#include "ui/theme/ColorScheme.h"
#include "ui/theme/Hct.h"
#include "ui/theme/ThemeState.h"

#include <QColor>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Within one step per channel: the published references come from an exact
// gamut solver, ours searches the gamut edge numerically.
::testing::AssertionResult nearColor(QRgb actual, QRgb expected)
{
    // Opacity gets no tolerance: alpha must be exactly 255, whatever the other channels say.
    const bool near = std::abs(qRed(actual) - qRed(expected)) <= 1 && std::abs(qGreen(actual) - qGreen(expected)) <= 1
                      && std::abs(qBlue(actual) - qBlue(expected)) <= 1 && qAlpha(actual) == 255;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QColor::fromRgba(actual).name(QColor::HexArgb).toStdString() << " vs "
                                         << QColor::fromRgba(expected).name(QColor::HexArgb).toStdString();
}

// Finds a role by its listed name and reads it through the member pointer. An unknown name fails
// the test and yields 0, whose zero alpha then fails nearColor() too.
QRgb roleOf(const ColorScheme& scheme, const char* name)
{
    for (const ColorRole& role : colorRoles())
        if (std::string_view(role.name) == name)
            return scheme.*role.value;
    ADD_FAILURE() << "no role " << name;
    return 0;
}

struct RoleCase {
    bool dark;
    const char* role;
    QRgb expected;
};

// The published tonal-spot references (standard contrast) for a pure blue seed.
const RoleCase kBlueSeedRoles[] = {
    {false, "primary", 0xff555992},            {false, "primaryContainer", 0xffe0e0ff},
    {false, "onPrimaryContainer", 0xff11144b}, {false, "surface", 0xfffbf8ff},
    {false, "onSurface", 0xff1b1b21},          {false, "onSecondary", 0xffffffff},
    {false, "onTertiary", 0xffffffff},         {false, "onError", 0xffffffff},
    {false, "outlineVariant", 0xffc7c5d0},     {false, "scrim", 0xff000000},
    {true, "primary", 0xffbec2ff},             {true, "primaryContainer", 0xff3e4278},
    {true, "onPrimaryContainer", 0xffe0e0ff},  {true, "onSecondary", 0xff2e2f42},
    {true, "onTertiary", 0xff46263b},          {true, "onTertiaryContainer", 0xffffd8ee},
    {true, "onError", 0xff690005},             {true, "surface", 0xff131318},
    {true, "onSurface", 0xffe4e1e9},           {true, "inverseSurface", 0xffe4e1e9},
    {true, "outlineVariant", 0xff46464f},
};

} // namespace

TEST(ColorScheme, TonalSpotRolesMatchThePublishedReferences)
{
    // Both schemes are built once from the same blue; each row picks one by its dark flag.
    const ColorScheme light = tonalSpotScheme(0xff0000ff, false);
    const ColorScheme dark = tonalSpotScheme(0xff0000ff, true);
    for (const RoleCase& c : kBlueSeedRoles)
        EXPECT_TRUE(nearColor(roleOf(c.dark ? dark : light, c.role), c.expected))
            << c.role << (c.dark ? " dark" : " light");
}

TEST(ColorScheme, PreviewListsTheThirtyRolesInOrderFirst)
{
    const auto roles = colorRoles();
    // More roles may follow the thirty, so the size is only a lower bound while the positions are
    // fixed.
    ASSERT_GE(roles.size(), 30u);
    EXPECT_STREQ(roles[0].name, "primary");
    EXPECT_STREQ(roles[17].name, "outlineVariant");
    EXPECT_STREQ(roles[29].name, "surfaceTint");
}

TEST(Hct, RoundTripsSrgbColours)
{
    // Black, white and grey are included because they have next to no chroma, so their hue says
    // little, yet they must come back as they were.
    for (QRgb argb : {0xff000000u, 0xffffffffu, 0xff0000ffu, 0xffff0000u, 0xff00ff00u, 0xff013c6bu, 0xff808080u}) {
        const Hct hct = Hct::fromArgb(argb);
        EXPECT_TRUE(nearColor(Hct::from(hct.hue(), hct.chroma(), hct.tone()).argb(), argb));
    }
    // A chroma sRGB cannot show at that tone is cut to the gamut's edge.
    const Hct clipped = Hct::from(120.0, 200.0, 50.0);
    // The tone is kept and the chroma gives way, so asking for too much colour does not change how
    // light the result is.
    EXPECT_NEAR(clipped.tone(), 50.0, 0.5);
    EXPECT_LT(clipped.chroma(), 200.0);
}

TEST(Harmonize, TurnsHalfTheHueDifferenceAtMostFifteenDegrees)
{
    const QRgb red = 0xfff44336;
    // With no difference in hue the colour comes back bit for bit.
    EXPECT_EQ(harmonize(red, red), red);
    const Hct from = Hct::fromArgb(red);
    const Hct near = Hct::fromArgb(harmonize(red, Hct::from(from.hue() + 10.0, 40.0, 50.0).argb()));
    // 10 degrees apart: half of that is 5, below the limit.
    EXPECT_NEAR(sanitizeDegrees(near.hue() - from.hue()), 5.0, 1.0);
    const Hct far = Hct::fromArgb(harmonize(red, Hct::from(from.hue() - 100.0, 40.0, 50.0).argb()));
    // 100 degrees apart the other way: half would be 50, so the limit of 15 applies. The
    // subtraction is swapped because the hue now turns downwards.
    EXPECT_NEAR(sanitizeDegrees(from.hue() - far.hue()), 15.0, 1.0);
    EXPECT_NEAR(far.tone(), from.tone(), 1.0);
}

TEST(ThemeData, SeedIsTheSavedColourElseTheDefault)
{
    ThemeSettings settings;
    // Untouched settings give the default seed and the dark mode.
    EXPECT_EQ(themeStateFromSettings(settings).seedColor, 0xFF013C6B);
    EXPECT_EQ(themeStateFromSettings(settings).themeMode, ThemeMode::dark);
    settings.primaryColor = 0xFFF44336;
    settings.themeType = ThemeType::lightTheme;
    EXPECT_EQ(themeStateFromSettings(settings).seedColor, 0xFFF44336);
    EXPECT_EQ(themeStateFromSettings(settings).themeMode, ThemeMode::light);
}

TEST(ThemeData, PlatformAccentCountsOnlyWithoutASavedColour)
{
    // Both platform schemes grow from one green, so a result that follows the platform is easily
    // told from one built on the default seed.
    DynamicColorScope scope{ThemeState{kDefaultSeedColor, ThemeMode::dark}, tonalSpotScheme(0xFF4CAF50, false),
                            tonalSpotScheme(0xFF4CAF50, true)};
    const ColorScheme fromPlatformLight = buildThemeData(scope, false, kDefaultSeedColor, std::nullopt);
    const ColorScheme fromPlatformDark = buildThemeData(scope, true, kDefaultSeedColor, std::nullopt);
    // The platform's scheme is not used as it is: its primary becomes the seed of a new tonal-spot
    // scheme.
    EXPECT_EQ(fromPlatformLight, tonalSpotScheme(scope.lightDynamic->primary, false));
    EXPECT_NE(fromPlatformLight.primary, fromPlatformDark.primary);

    // The saved colour equals the default seed here, and it still beats the platform's: what
    // counts is that one is saved, not its value.
    const ColorScheme saved = buildThemeData(scope, false, kDefaultSeedColor, qint64(kDefaultSeedColor));
    EXPECT_EQ(saved, tonalSpotScheme(kDefaultSeedColor, false));
    // With neither a saved colour nor a light platform scheme, the default seed is used, which
    // gives the same scheme as above.
    scope.lightDynamic.reset();
    EXPECT_EQ(buildThemeData(scope, false, kDefaultSeedColor, std::nullopt), saved);
}

TEST(ThemeData, DefaultThemeIsAlwaysDark)
{
    struct Case {
        ThemeType type;
        bool systemDark;
        bool expected;
    };
    // For the fixed types the system's setting is the opposite of the expected result, so a type
    // that wrongly followed the system would fail; the system type is tried both ways.
    for (const Case& c : {Case{ThemeType::defaultTheme, false, true}, Case{ThemeType::darkTheme, false, true},
                          Case{ThemeType::lightTheme, true, false}, Case{ThemeType::systemTheme, true, true},
                          Case{ThemeType::systemTheme, false, false}})
        EXPECT_EQ(isDarkMode(c.type, c.systemDark), c.expected) << static_cast<int>(c.type);
}
