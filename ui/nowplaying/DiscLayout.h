#pragma once

#include "ui/nowplaying/NowPlayingRules.h"

#include <QObject>

namespace vantelo {

// The circles of the rotating disc for the square its cover gets.
// QML: `DiscLayout { side: … }`, then `disc`, `backing`, `inner`, `cover`, `inset`.
class DiscLayout : public QObject {
    Q_OBJECT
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

signals:
    void changed();

private:
    double m_side = 0;
    DiscGeometry m_geometry;
};

} // namespace vantelo
