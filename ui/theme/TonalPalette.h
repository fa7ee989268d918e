#pragma once

#include <QRgb>

namespace vantelo {

// One hue and chroma at every tone: the colours a scheme picks its roles from.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}

    QRgb tone(double tone) const;
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};

} // namespace vantelo
