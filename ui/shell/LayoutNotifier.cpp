/*
 * Derives orientation and width class from the window size, staying silent while both hold.
 */
#include "ui/shell/LayoutNotifier.h"

namespace vantelo {

void LayoutNotifier::updateLayout(double maxWidth, double maxHeight)
{
    const bool landscape = maxWidth > maxHeight;
    // At 1280 by 540 the layout is not wide.
    const bool wide = landscape ? maxHeight > 540 : maxWidth > 600;
    if (landscape == m_landscape && wide == m_wideLayout)
        return;
    m_landscape = landscape;
    m_wideLayout = wide;
    emit changed();
}

} // namespace vantelo
