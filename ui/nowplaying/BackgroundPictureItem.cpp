/*
 * Paints one image centred and large enough to cover the item, keeping its proportions. A new
 * image or a changed size asks for a repaint, and paint() works out the rectangle from the current
 * size.
 */
#include "ui/nowplaying/BackgroundPictureItem.h"

#include <QPainter>

namespace vantelo {

BackgroundPictureItem::BackgroundPictureItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void BackgroundPictureItem::setImage(const QVariant& image)
{
    m_image = image;
    emit imageChanged();
    update();
}

void BackgroundPictureItem::paint(QPainter* painter)
{
    const QImage picture = m_image.value<QImage>();
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return;
    // A 100x50 picture in a 100x100 item grows to 200x100 and starts at x = -50, y = 0.
    const QSizeF covered = QSizeF(picture.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - covered.width()) / 2, (height() - covered.height()) / 2, covered.width(),
                        covered.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture);
}

} // namespace vantelo
