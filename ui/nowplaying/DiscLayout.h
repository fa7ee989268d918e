#pragma once

#include "ui/nowplaying/NowPlayingRules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The circles of the rotating disc for the square its cover gets.
// QML: `DiscLayout { side: … }`, then `disc`, `backing`, `inner`, `cover`, `inset`.
class DiscLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double side READ side WRITE setSide NOTIFY changed)
    Q_PROPERTY(double disc READ disc NOTIFY changed)
    Q_PROPERTY(double backing READ backing NOTIFY changed)
    Q_PROPERTY(double inner READ inner NOTIFY changed)
    Q_PROPERTY(double cover READ cover NOTIFY changed)
    Q_PROPERTY(double inset READ inset NOTIFY changed)
public:
    using QObject::QObject;

    double side() const { return m_side; }
    void setSide(double side);
    double disc() const { return m_geometry.disc; }
    double backing() const { return m_geometry.backing; }
    double inner() const { return m_geometry.inner; }
    double cover() const { return m_geometry.cover; }
    double inset() const { return m_geometry.inset; }

    // The picture at `url` (a file, a resource or a "qrc:" address), cropped
    // to its square with corners rounded by `radiusRatio` of its width (0.5: a
    // circle), decoded off the UI thread. Shaped while decoding, so it shows
    // on every scene graph back end (the software one draws no masks).
    Q_INVOKABLE QString shapedPicture(const QString& url, double radiusRatio) const;

signals:
    void changed();

private:
    double m_side = 0;
    DiscGeometry m_geometry;
};

} // namespace vantelo
