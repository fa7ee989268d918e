/*
 * Converts between 32-bit colours and hue, chroma and tone, where hue and chroma come from the
 * CAM16 colour model and tone is CIE L*. The forward way undoes the sRGB curve, goes through XYZ
 * to cone responses and reads hue and chroma from them, while tone comes from luminance alone. The
 * way back has no direct formula for a wanted tone, so it searches for the CAM16 lightness that
 * gives the right luminance, then lowers the chroma until sRGB can show the colour. Both ways
 * share one set of viewing conditions and must stay exact inverses.
 */
#include "ui/theme/Hct.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantelo {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = 3.14159265358979323846;
constexpr Vec3 kWhitePointD65{95.047, 100.0, 108.883};
constexpr Mat3 kSrgbToXyz{{{0.41233895, 0.35762064, 0.18051042},
                           {0.2126, 0.7152, 0.0722},
                           {0.01932141, 0.11916382, 0.95034478}}};
constexpr Mat3 kXyzToSrgb{{{3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
                           {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
                           {0.05562093689691305, -0.20395524564742123, 1.0571799111220335}}};
// CAT16 cone response and its inverse.
constexpr Mat3 kXyzToCone{{{0.401288, 0.650173, -0.051461},
                           {-0.250268, 1.204414, 0.045854},
                           {-0.002079, 0.048952, 0.953127}}};
constexpr Mat3 kConeToXyz{{{1.86206786, -1.01125463, 0.14918677},
                           {0.38752654, 0.62144744, -0.00897398},
                           {-0.01584150, -0.03412294, 1.04996444}}};

Vec3 multiply(const Mat3& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Maps a channel of 0 to 255 onto linear light of 0 to 100; 128 becomes about 21.6.
double linearized(int component)
{
    const double normalized = component / 255.0;
    return 100.0 * (normalized <= 0.040449936 ? normalized / 12.92 : std::pow((normalized + 0.055) / 1.055, 2.4));
}

int delinearized(double linear)
{
    const double normalized = linear / 100.0;
    const double encoded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    // The clamp takes in the small overshoot that inGamut allows. Negative input uses the straight
    // segment above, so pow never sees a negative base.
    return std::clamp(static_cast<int>(std::round(encoded * 255.0)), 0, 255);
}

double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    // The straight segment near black meets the cube root at e without a jump. labInvF tests the
    // cube against the same e, so both switch at the same point.
    return t > e ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

double labInvF(double ft)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double cube = ft * ft * ft;
    return cube > e ? cube : (116.0 * ft - 16.0) / kappa;
}

// Used with std::abs so that the fractional powers also work for negative cone responses, where
// pow would return NaN.
double signum(double value) { return value < 0 ? -1.0 : (value > 0 ? 1.0 : 0.0); }

// The standard viewing conditions: D65, adapting luminance of a mid-grey
// (L* 50) at 200 lux, average surround, background L* 50.
struct ViewingConditions {
    double n, aw, nbb, ncb, c, nc, fl, fLRoot, z;
    Vec3 rgbD;

    ViewingConditions()
    {
        // L* 50 has a luminance of about 18.42, so this comes to about 11.73.
        const double adaptingLuminance = (200.0 / kPi) * yFromLstar(50.0) / 100.0;
        const double surround = 2.0;
        const Vec3 white = multiply(kXyzToCone, kWhitePointD65);
        const double f = 0.8 + surround / 10.0;
        // A surround of 2.0 gives f = 1.0, and with it c = 0.69 and nc = 1.0.
        c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0) : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
        // The degree of adaptation to the white point, about 0.845 here: 1 would discount the
        // light's colour fully, 0 not at all.
        double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
        d = std::clamp(d, 0.0, 1.0);
        nc = f;
        // Scales each cone response so that white moves toward an equal 100 in all three.
        for (int i = 0; i < 3; ++i)
            rgbD[i] = d * (100.0 / white[i]) + 1.0 - d;
        const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
        const double k4 = k * k * k * k;
        const double k4F = 1.0 - k4;
        fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
        n = yFromLstar(50.0) / kWhitePointD65[1];
        z = 1.48 + std::sqrt(n);
        nbb = 0.725 / std::pow(n, 0.2);
        ncb = nbb;
        Vec3 adapted;
        for (int i = 0; i < 3; ++i) {
            // White goes through the same compression as any colour in camOf, which makes aw the
            // response that stands for lightness 100.
            const double factor = std::pow(fl * rgbD[i] * white[i] / 100.0, 0.42);
            adapted[i] = 400.0 * factor / (factor + 27.13);
        }
        aw = (2.0 * adapted[0] + adapted[1] + 0.05 * adapted[2]) * nbb;
        fLRoot = std::pow(fl, 0.25);
    }
};

const ViewingConditions& conditions()
{
    // Built once on first use; initialization of a local static is thread-safe.
    static const ViewingConditions standard;
    return standard;
}

struct HueChroma {
    double hue;
    double chroma;
};

HueChroma camOf(QRgb argb)
{
    const ViewingConditions& vc = conditions();
    const Vec3 linear{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
    const Vec3 cone = multiply(kXyzToCone, multiply(kSrgbToXyz, linear));
    Vec3 adapted;
    for (int i = 0; i < 3; ++i) {
        // Discounts the light's colour first, then compresses. linearOfCam undoes these steps in
        // reverse order, so a change here needs its counterpart there.
        const double discounted = vc.rgbD[i] * cone[i];
        const double factor = std::pow(vc.fl * std::abs(discounted) / 100.0, 0.42);
        adapted[i] = signum(discounted) * 400.0 * factor / (factor + 27.13);
    }
    const double a = (11.0 * adapted[0] - 12.0 * adapted[1] + adapted[2]) / 11.0;
    const double b = (adapted[0] + adapted[1] - 2.0 * adapted[2]) / 9.0;
    const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
    const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;
    // atan2 gives -180 to 180, folded here into 0 to 360. Black has a and b of zero, which gives
    // hue 0 and chroma 0, and the 0.305 below keeps its division defined.
    const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / kPi);
    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(1.64 - std::pow(0.29, vc.n), 0.73) * std::pow(t, 0.9);
    return {hue, alpha * std::sqrt(j / 100.0)};
}

// Linear sRGB (0..100 in gamut) of CAM16 lightness j, chroma and hue.
Vec3 linearOfCam(double j, double chroma, double hue)
{
    const ViewingConditions& vc = conditions();
    // Chroma holds a factor of sqrt(j / 100), taken out here. The test avoids dividing by zero at
    // j = 0.
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
    const double hRad = hue * kPi / 180.0;
    const double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double p2 = ac / vc.nbb;
    const double hSin = std::sin(hRad);
    const double hCos = std::cos(hRad);
    // The chroma formula mixes a and b into its divisor, so it is solved for their common length
    // along the known hue, and the sine and cosine then split that length.
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const Vec3 adapted{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0, (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                       (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    Vec3 cone;
    for (int i = 0; i < 3; ++i) {
        // Inverts the 400x / (x + 27.13) compression. A response beyond 400 would make the
        // quotient negative, and max turns that into 0 before the fractional power.
        const double base = std::max(0.0, 27.13 * std::abs(adapted[i]) / (400.0 - std::abs(adapted[i])));
        cone[i] = signum(adapted[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42) / vc.rgbD[i];
    }
    return multiply(kXyzToSrgb, multiply(kConeToXyz, cone));
}

// The Y row of the matrix sums to 1, so white at 100 in each channel has luminance 100.
double luminanceOf(const Vec3& linear) { return kSrgbToXyz[1][0] * linear[0] + kSrgbToXyz[1][1] * linear[1] + kSrgbToXyz[1][2] * linear[2]; }

bool inGamut(const Vec3& linear)
{
    // Absorbs rounding error on the 0 to 100 scale, so that colours on the edge of sRGB are not
    // taken as outside it.
    constexpr double slack = 0.01;
    return std::all_of(linear.begin(), linear.end(), [](double v) { return v >= -slack && v <= 100.0 + slack; });
}

// The colour of that hue and chroma whose luminance is `targetY`, found by
// Newton steps on the CAM16 lightness J (luminance grows with J).
Vec3 linearAtLuminance(double hue, double chroma, double targetY)
{
    double j = std::sqrt(targetY) * 11.0;
    Vec3 linear{};
    for (int round = 0; round < 12; ++round) {
        linear = linearOfCam(j, chroma, hue);
        const double y = luminanceOf(linear);
        // Stops when close enough, or when luminance is not positive, since the step below divides
        // by it. The last colour computed is returned either way.
        if (std::abs(y - targetY) < 0.002 || y <= 0.0)
            break;
        // Treats luminance as growing with the square of j, so its slope is 2y / j. With j = 50, y
        // = 25 and a target of 20, the step is 5 and j becomes 45.
        j = std::clamp(j - (y - targetY) * j / (2.0 * y), 0.0001, 100.0);
    }
    return linear;
}

QRgb argbOfLinear(const Vec3& linear)
{
    return qRgb(delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

QRgb argbFromLstar(double lstar)
{
    const int grey = delinearized(yFromLstar(lstar));
    return qRgb(grey, grey, grey);
}

} // namespace

double sanitizeDegrees(double degrees)
{
    // fmod keeps the sign of its input: 390 gives 30, while -30 stays -30 and becomes 330 below.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }

double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }

// Alpha is forced to opaque. Hue, chroma and tone are all measured from the given colour, so they
// describe what is really stored.
Hct::Hct(QRgb argb) : m_argb(argb | 0xFF000000)
{
    const HueChroma cam = camOf(m_argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    const Vec3 linear{linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))};
    m_tone = lstarFromY(luminanceOf(linear));
}

Hct Hct::fromArgb(QRgb argb) { return Hct(argb); }

Hct Hct::from(double hue, double chroma, double tone)
{
    hue = sanitizeDegrees(hue);
    // Without chroma, or at black or white, hue has no effect and a grey of that tone is enough.
    // This also keeps the search away from a target luminance of zero.
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return Hct(argbFromLstar(std::clamp(tone, 0.0, 100.0)));
    const double targetY = yFromLstar(tone);
    Vec3 linear = linearAtLuminance(hue, chroma, targetY);
    if (!inGamut(linear)) {
        // The most colourful in-gamut colour of that hue and tone.
        double low = 0.0;
        double high = chroma;
        // Starts from the neutral colour of that tone, so there is a result even if no tried
        // chroma fits.
        linear = linearAtLuminance(hue, 0.0, targetY);
        // low stays a chroma that fits and high one that does not. Eighteen halvings narrow a
        // range of 36 to about 0.00014, far finer than 8-bit channels can show.
        for (int i = 0; i < 18; ++i) {
            const double middle = (low + high) / 2.0;
            const Vec3 candidate = linearAtLuminance(hue, middle, targetY);
            if (inGamut(candidate)) {
                low = middle;
                linear = candidate;
            } else {
                high = middle;
            }
        }
    }
    // Rounds to 8 bits and measures again, so the result can report slightly different values than
    // were asked for, and a lower chroma when it had to be reduced.
    return Hct(argbOfLinear(linear));
}

} // namespace vantelo
