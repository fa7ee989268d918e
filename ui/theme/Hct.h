#pragma once

#include <QRgb>

namespace vantelo {

// A colour as hue (0..360), chroma and tone (0..100): the CAM16 hue and
// chroma under the standard viewing conditions, and the L* of CIELAB.
// Tones are perceptually even, so a palette built from one hue and chroma at
// different tones has predictable contrast.
class Hct {
public:
    static Hct fromArgb(QRgb argb);
    // The sRGB colour of that hue and tone with the chroma closest to the
    // asked one that sRGB can show.
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    QRgb argb() const { return m_argb; }

private:
    Hct(QRgb argb);
    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    QRgb m_argb = 0xFF000000;
};

// Degrees folded into [0, 360).
double sanitizeDegrees(double degrees);
// L* (0..100) of a relative luminance Y (0..100) and back.
double lstarFromY(double y);
double yFromLstar(double lstar);

} // namespace vantelo
