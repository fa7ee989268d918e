#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The shell's orientation and whether there is room for the wide layout:
// landscape when wider than high; wide when landscape and higher than 540, or
// portrait and wider than 600. Listeners hear of a change only when one of
// the two flips.
class LayoutNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(bool landscape READ landscape NOTIFY changed)
    Q_PROPERTY(bool wideLayout READ wideLayout NOTIFY changed)
public:
    using QObject::QObject;

    bool landscape() const { return m_landscape; }
    bool wideLayout() const { return m_wideLayout; }
    Q_INVOKABLE void updateLayout(double maxWidth, double maxHeight);

signals:
    void changed();

private:
    bool m_landscape = false;
    bool m_wideLayout = false;
};

} // namespace vantelo
