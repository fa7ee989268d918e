#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Draws one picture over the whole item, scaled to cover it and centred;
// nothing without a picture.
class BackgroundPictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
public:
    explicit BackgroundPictureItem(QQuickItem* parent = nullptr);

    QVariant image() const { return m_image; }
    void setImage(const QVariant& image);
    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QVariant m_image;
};

} // namespace vantelo
