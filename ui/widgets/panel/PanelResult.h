#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// What a panel hands back when it closes: finished fires once, with the
// result given to closeTopRoute, or with nothing when the panel was dismissed
// or replaced by another one.
class PanelResult : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(bool done READ done NOTIFY finished)
    Q_PROPERTY(QVariant value READ value NOTIFY finished)
public:
    using QObject::QObject;

    bool done() const { return m_done; }
    QVariant value() const { return m_value; }
    // The first call counts; later ones are ignored.
    void complete(const QVariant& value);

signals:
    void finished(const QVariant& value);

private:
    bool m_done = false;
    QVariant m_value;
};

} // namespace vantelo
