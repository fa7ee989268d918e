#include "ui/nowplaying/DiscLayout.h"

namespace vantelo {

void DiscLayout::setSide(double side)
{
    if (side == m_side)
        return;
    m_side = side;
    m_geometry = discGeometry(side);
    emit changed();
}

} // namespace vantelo
