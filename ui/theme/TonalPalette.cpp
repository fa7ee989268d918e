/*
 * Computes the colour on each call from the stored hue and chroma, keeping no table of tones.
 */
#include "ui/theme/TonalPalette.h"

#include "ui/theme/Hct.h"

namespace vantelo {

QRgb TonalPalette::tone(double tone) const { return Hct::from(m_hue, m_chroma, tone).argb(); }

} // namespace vantelo
