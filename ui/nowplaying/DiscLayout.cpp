/*
 * Recomputes the disc's circles whenever its side length really changes, and hands picture
 * requests on to the shaped cover source.
 */
#include "ui/nowplaying/DiscLayout.h"

#include "ui/widgets/covers/CoverImageProvider.h"

namespace vantelo {

QString DiscLayout::shapedPicture(const QString& url, double radiusRatio) const
{
    return shapedPictureSource(url, radiusRatio);
}


void DiscLayout::setSide(double side)
{
    if (side == m_side)
        return;
    m_side = side;
    m_geometry = discGeometry(side);
    emit changed();
}

} // namespace vantelo
